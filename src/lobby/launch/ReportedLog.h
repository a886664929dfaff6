#pragma once

#include <string>

#include "framework/analytics/EventReportManager.h"
#include "framework/extensions/DebugManager.h"

namespace AssetsLobbyCoreApp {

/// An orange log line that also goes to the log server.
inline void LogAndReport(const std::string& line) {
    KavriFramework::DebugManager::LogOrgange(line);
    if (const auto reporter = KavriFramework::EventReportManager::Instance()) reporter->ReportLog(line);
}

}  // namespace AssetsLobbyCoreApp
