#include "lobby/launch/DB_GameLoginInfo.h"

#include <fmt/format.h>

#include "platform/base/Enums.h"
#include "platform/base/Strings.h"

namespace AssetsLobbyCoreApp {

using Kiln::Strings::Excerpt;

std::string DB_GameLoginInfo::ToString() const {
    return fmt::format("GameCode: {}, AssetsCDNUrl: {}, AssetsVersion: {}, LobbyVersion: {}, GatWayUrl: {}",
                       Kiln::EnumName(GameCode), Excerpt(AssetsCDNUrl), Excerpt(AssetsVersion), Excerpt(LobbyVersion),
                       Excerpt(GatWayUrl));
}

}  // namespace AssetsLobbyCoreApp
