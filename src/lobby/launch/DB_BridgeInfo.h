#pragma once

#include <string>
#include <string_view>

#include "framework/language/EnumLanguage.h"
#include "framework/server/KavriEnv.h"
#include "lobby/Namespaces.h"
#include "lobby/config/EnumGameCode.h"

namespace AssetsLobbyCoreApp {

/// Who plays what, and where: the identity of one launch.
struct DB_BridgeInfo {
    int UserId = 0;
    std::string UserToken;  ///< As the host sent it. A credential: never log or report it.
    KavriFramework::EnumLanguage EnumLanguage = KavriFramework::EnumLanguage::ZH_CN;
    AssetsLobbyCoreApp::EnumGameCode EnumGameCode = AssetsLobbyCoreApp::EnumGameCode::None;
    KavriEnv::KavriEnvType AppEnvType = KavriEnv::KavriEnvType::DEV;
    std::string Extra;
};

/// Leaves the token out, so that the record's JSON is fit for reports.
BOOST_DESCRIBE_STRUCT(DB_BridgeInfo, (), (UserId, EnumLanguage, EnumGameCode, AppEnvType, Extra))

/// Reads the host's start text. What it throws never quotes the token.
DB_BridgeInfo ParseStartText(std::string_view text);

/// A start text as logs and reports may show it: without the token's value, or only its length when it is unreadable.
std::string RedactStartText(std::string_view text);

}  // namespace AssetsLobbyCoreApp
