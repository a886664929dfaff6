#pragma once

#include <string>

#include "lobby/config/EnumGameCode.h"

namespace AssetsLobbyCoreApp {

/// The versions and addresses of one launch.
struct DB_GameLoginInfo {
    /// For log lines: everything but `LoginDataStr`.
    std::string ToString() const;

    EnumGameCode GameCode = EnumGameCode::None;
    std::string AssetsCDNUrl;
    std::string AssetsVersion;
    std::string LoginDataStr;  ///< The room game's whole login reply, credentials included.
    std::string LobbyVersion;
    std::string GatWayUrl;  ///< The room game's gateway.
};

}  // namespace AssetsLobbyCoreApp
