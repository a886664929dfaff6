#pragma once

#include <optional>
#include <string>

#include "lobby/config/RuntimeConfig.h"

namespace AssetsLobbyCoreApp {

/// What the files under the persistent folder's "kiln/hotUpdate" override, for one start of the module.
struct HotUpdate {
    /// Reads the files, passing over one that is unreadable, and deletes their folder.
    static HotUpdate Take();

    std::optional<RuntimeConfig> config;
    std::string gameCode;  ///< The game that this device must run; empty for none.
};

}  // namespace AssetsLobbyCoreApp
