#include "lobby/config/RuntimeConfig.h"

#include "lobby/config/BuiltInRecord.h"

namespace AssetsLobbyCoreApp {

RuntimeConfig RuntimeConfig::LoadBuiltIn(const std::string& path) {
    return LoadBuiltInRecord<RuntimeConfig>(path);
}

std::optional<DB_GameAssetsVersion> RuntimeConfig::PinnedVersion(EnumGameCode game) const {
    for (const DB_GameAssetsVersion& entry : GameAssetsVersionList) {
        if (entry.GameCode == game && entry.IsUseThisVersion && !entry.AssetsVersion.empty()) return entry;
    }
    return std::nullopt;
}

std::optional<KavriEnv::KavriEnvType> RuntimeConfig::TestEnvironment(EnumGameCode game) const {
    for (const DB_GameAssetsVersion& entry : GameAssetsVersionList) {
        if (entry.GameCode == game) return entry.KavriEnvType;
    }
    return std::nullopt;
}

}  // namespace AssetsLobbyCoreApp
