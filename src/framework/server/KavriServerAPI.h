#pragma once

#include "framework/server/KavriHttp.h"

/// The typed calls of the app server.
namespace KavriFramework::KavriServerAPI {

void GetGameRank(KavriHttp::Completion onCompleteCallback, const std::string& game, const std::string& type,
                 const std::string& range, const std::string& periodType);

}  // namespace KavriFramework::KavriServerAPI
