/*
 * Formats a launch's versions and addresses as one log line, passing the addresses through
 * LoggedAddress and the versions through Excerpt; a field added to the struct appears only once it
 * is added here.
 */
#include "lobby/launch/DB_GameLoginInfo.h"

#include <fmt/format.h>

#include "platform/base/Enums.h"
#include "platform/base/Strings.h"
#include "platform/net/Url.h"

namespace AssetsLobbyCoreApp {

using Kiln::Strings::Excerpt;

std::string DB_GameLoginInfo::ToString() const {
    return fmt::format("GameCode: {}, AssetsCDNUrl: {}, AssetsVersion: {}, LobbyVersion: {}, GatWayUrl: {}",
                       Kiln::EnumName(GameCode), Kiln::LoggedAddress(AssetsCDNUrl), Excerpt(AssetsVersion),
                       Excerpt(LobbyVersion), Kiln::LoggedAddress(GatWayUrl));
}

}  // namespace AssetsLobbyCoreApp
