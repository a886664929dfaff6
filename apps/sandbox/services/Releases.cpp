#include "sandbox/services/Releases.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "sandbox/Options.h"

namespace KilnSandbox {
namespace {

constexpr int kUnknownPackage = 2100;

}  // namespace

Releases::Releases(Context& context) : context(context) {
    context.Settings()["contentHosts"]["local"] = context.GetAddresses().http;
    context.Api("/v2/api/kiln/resource", [this](const Request& request) { return Resource(request); });
    context.Api("/api/game/tarvo/login", [this](const Request& request) { return RoomGameLogin(request); });
}

Json Releases::Resource(const Request& request) const {
    const std::string version = VersionOf(request.Text("tag") + "Package");
    const std::string lobbyVersion = VersionOf("AssetsLobbyCorePackage");
    return {{"url", ContentHost()}, {"version", version}, {"lobbyVersion", lobbyVersion}};
}

Json Releases::RoomGameLogin(const Request& request) const {
    const std::string version = VersionOf("TarvoMatchPackage");
    return {{"resources", {{"version", version}, {"url", ContentHost()}}},
            {"trtc", {{"sdkAppId", 0}, {"userSig", ""}}},
            {"currentUser",
             {{"userId", request.user},
              {"name", "Player " + std::to_string(request.user)},
              {"portrait", context.GetAddresses().https + "/static/portraits/0.png"},
              {"skinId", 0},
              {"constellationId", 0}}},
            {"gatewayUrl", context.Settings().value("gatewayUrl", context.GetAddresses().wss + "/gateway")}};
}

std::string Releases::ContentHost() const {
    return context.GetAddresses().https + "/Bundles";
}

std::string Releases::VersionOf(const std::string& package) const {
    std::ifstream file(context.GetOptions().servedFolder / "Bundles" / "versions.json");
    const Json versions = Json::parse(file, nullptr, false);
    if (!versions.contains(package)) throw ApiError(kUnknownPackage, "no such package has been published");
    return versions.at(package).get<std::string>();
}

}  // namespace KilnSandbox
