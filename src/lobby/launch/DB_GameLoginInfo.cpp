#include "lobby/launch/DB_GameLoginInfo.h"

#include <fmt/format.h>

#include "platform/base/Enums.h"

namespace AssetsLobbyCoreApp {

std::string DB_GameLoginInfo::ToString() const {
    return fmt::format("GameCode: {}, AssetsCDNUrl: {}, AssetsVersion: {}, LobbyVersion: {}, GatWayUrl: {}",
                       Kiln::EnumName(GameCode), AssetsCDNUrl, AssetsVersion, LobbyVersion, GatWayUrl);
}

}  // namespace AssetsLobbyCoreApp
