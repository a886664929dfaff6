/*
 * Fills a header with what the device itself can tell, and turns a header into log text by walking
 * its described members.
 */
#include "framework/analytics/AnalyticsHeader.h"

#include <fmt/format.h>

#include "framework/Framework.h"
#include "platform/base/Device.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Runtime.h"

namespace KavriFramework {
namespace {

const char* PlatformName() {
    switch (Runtime::Options().platform) {
        case PlatformKind::Android: return "Android";
        case PlatformKind::Ios: return "iOS";
        case PlatformKind::Desktop: break;
    }
    return "Desktop";
}

}  // namespace

AnalyticsHeader AnalyticsHeader::OfThisDevice(std::string service) {
    // appName, appVersion and environment stay empty here; EventReportManager::MakeEnvelope sets
    // them on its copy.
    return {.clientOs = PlatformName(),
            .clientOsVersion = Device::OperatingSystem(),
            .clientModel = Device::Model(),
            .service = std::move(service),
            .deviceId = Device::UniqueId()};
}

std::string AnalyticsHeader::Describe(const std::string& events) const {
    std::string text;
    ForEachRecordMember(*this, [&](std::string_view name, const std::optional<std::string>& value) {
        // An absent field still shows its name with nothing after it, as in "appName: , ".
        text += fmt::format("{}: {}, ", name, value.value_or(""));
    });
    return text + "events: " + events;
}

}  // namespace KavriFramework
