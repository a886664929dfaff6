/*
 * Holds the lobby's service addresses in one shared record and hands each out by mutable
 * reference.
 */
#include "lobby/config/AssetsLobbyDefines.h"

#include "platform/base/PerModule.h"

namespace AssetsLobbyCoreApp::AssetsLobbyDefines::KavriUrl {
namespace {

struct Addresses {
    std::string tokenLogin;
    std::string https;
    std::string webSocket;
    std::string assetPackage;
    std::string eventTrack;
};
Kiln::PerModule<Addresses> addresses;

}  // namespace

// The same call reads and sets the address: assigning to the result changes what later callers in
// the module get.
std::string& TokenLogin() {
    return addresses->tokenLogin;
}
std::string& HttpsAddress() {
    return addresses->https;
}
std::string& WebSocketAddress() {
    return addresses->webSocket;
}
std::string& AssetPackageAddress() {
    return addresses->assetPackage;
}
std::string& EventTrackAddress() {
    return addresses->eventTrack;
}

}  // namespace AssetsLobbyCoreApp::AssetsLobbyDefines::KavriUrl
