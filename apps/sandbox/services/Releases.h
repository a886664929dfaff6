#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// Tells the lobby where the content is and which versions are current. The versions are read from "versions.json" in
/// the bundles folder at each request, so content can be published while the sandbox runs.
///
/// - "/v2/api/kiln/resource" with "tag", a game's name: {"url", "version", "lobbyVersion"}.
/// - "/api/game/tarvo/login": the room game's login data. Its "gatewayUrl" is the settings' member of that name.
class Releases : public Service {
public:
    explicit Releases(Context& context);

private:
    Json Resource(const Request& request) const;
    Json RoomGameLogin(const Request& request) const;
    std::string ContentHost() const;

    /// Throws `ApiError` for a package that has not been published.
    std::string VersionOf(const std::string& package) const;

    Context& context;
};

}  // namespace KilnSandbox
