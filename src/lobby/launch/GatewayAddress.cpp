/*
 * Keeps the two holders of the gateway address in step by writing the same value to both.
 */
#include "lobby/launch/GatewayAddress.h"

#include "gateway/PlexorWebSocketHelper.h"
#include "lobby/config/AssetsLobbyDefines.h"

namespace AssetsLobbyCoreApp {

void SetGatewayAddress(const std::string& address) {
    AssetsLobbyDefines::KavriUrl::WebSocketAddress() = address;
    KavriFramework::PlexorWebSocketHelper::Instance()->Address = address;
}

}  // namespace AssetsLobbyCoreApp
