#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "lobby/config/EnumGameCode.h"

namespace AssetsLobbyCoreApp {

struct DB_GameBuildVersion {
    EnumGameCode GameCode = EnumGameCode::None;
    std::string PackageName;
    std::string AssetsVersion;
};
BOOST_DESCRIBE_STRUCT(DB_GameBuildVersion, (), (GameCode, PackageName, AssetsVersion))

struct DB_SpecialSceneConfig {
    EnumGameCode GameCode = EnumGameCode::None;
    std::string ScenePath;
};
BOOST_DESCRIBE_STRUCT(DB_SpecialSceneConfig, (), (GameCode, ScenePath))

/// Describes a release for its tooling. The running module does not read it.
struct BuildConfig {
    std::vector<DB_GameBuildVersion> GameBundlesVersionList;
    std::vector<DB_SpecialSceneConfig> SpecialSceneConfigList;
};
BOOST_DESCRIBE_STRUCT(BuildConfig, (), (GameBundlesVersionList, SpecialSceneConfigList))

}  // namespace AssetsLobbyCoreApp
