#pragma once

#include <optional>
#include <string>

#include "framework/messaging/Message.h"
#include "framework/tree/TreeNodeMono.h"
#include "lobby/config/RuntimeConfig.h"

namespace AssetsLobbyCoreApp {

/// The lobby scene's start node. The first one creates the root; each one idles the module, and leads back to the lobby
/// when a launch is closed before the game's scene has taken over.
class LobbyInitialize final : public TreeNodeMono {
public:
    bool HasRun() const { return hasRun; }

    void OnCreate() override;
    void OnFirstFrame() override;
    bool Ready() override;
    bool Run() override;
    bool Dispose(bool isForceClearAll) override;

private:
    void ReturnLobbyScene(const Message& message);

    /// The built-in run settings for a module with a host, and for one without. Empty leaves the choice to the root.
    std::string hostedConfig;
    std::string standaloneConfig;

    std::optional<RuntimeConfig> Config;
    bool hasRun = false;

    KILN_FIELDS(LobbyInitialize, TreeNodeMono, hostedConfig, standaloneConfig)
};

}  // namespace AssetsLobbyCoreApp
