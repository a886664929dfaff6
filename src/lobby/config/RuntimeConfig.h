#pragma once

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "framework/server/KavriEnv.h"
#include "lobby/Namespaces.h"
#include "lobby/config/EnumGameCode.h"
#include "platform/packages/AssetPlayMode.h"

namespace AssetsLobbyCoreApp {

/// A package version that is used in place of the server's.
struct DB_GameAssetsVersion {
    AssetsLobbyCoreApp::EnumGameCode GameCode = AssetsLobbyCoreApp::EnumGameCode::None;
    KavriEnv::KavriEnvType KavriEnvType = KavriEnv::KavriEnvType::DEV;  ///< For the debug login.
    bool IsUseThisVersion = true;
    std::string AssetsVersion;
};
BOOST_DESCRIBE_STRUCT(DB_GameAssetsVersion, (), (GameCode, KavriEnvType, IsUseThisVersion, AssetsVersion))

/// The run settings.
struct RuntimeConfig {
    /// From a built-in JSON resource. One that is missing or unreadable is an error line and gives the defaults.
    static RuntimeConfig LoadBuiltIn(const std::string& path = "RuntimeConfig");

    /// The game's first entry that is in use and names a version.
    std::optional<DB_GameAssetsVersion> PinnedVersion(EnumGameCode game) const;

    /// The environment of the game's first entry, in use or not.
    std::optional<KavriEnv::KavriEnvType> TestEnvironment(EnumGameCode game) const;

    AssetPlayMode PlayMode = AssetPlayMode::EditorSimulate;
    bool IsAutoConnectAutoTest = false;
    bool IsToolkitUi = false;
    bool IsLocalAssetsUrl = false;  ///< Packages come from the settings' "contentHosts/local".
    bool IsBridge = false;          ///< False: there is no host, and the debug login stands in for it.
    std::vector<DB_GameAssetsVersion> GameAssetsVersionList;
};
BOOST_DESCRIBE_STRUCT(RuntimeConfig, (),
                      (PlayMode, IsAutoConnectAutoTest, IsToolkitUi, IsLocalAssetsUrl, IsBridge, GameAssetsVersionList))

/// Forces one game on the device of that name.
struct DB_DeviceAssemblyData {
    std::string DeviceName;
    std::string AssemblyDownLoadUrl;
    std::string GameCodeName;
};
BOOST_DESCRIBE_STRUCT(DB_DeviceAssemblyData, (), (DeviceName, AssemblyDownLoadUrl, GameCodeName))

}  // namespace AssetsLobbyCoreApp
