/*
 * Reads overrides for the runtime configuration and the game code from one folder, then deletes it
 * so that they act on a single start. Both readers treat a missing or unparsable file as no
 * override.
 */
#include "lobby/launch/HotUpdate.h"

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/extensions/FilesExtension.h"
#include "platform/base/Device.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Strings.h"

namespace AssetsLobbyCoreApp {
namespace {

std::optional<RuntimeConfig> ReadConfig(const std::string& file) {
    if (!FilesExtension::FileExists(file)) return std::nullopt;
    const std::string text = FilesExtension::ReadTxtFile(file);
    auto config = TryFromJsonText<RuntimeConfig>(text);
    if (config) DebugManager::LogRed("对 RuntimeConfigJson 进行了热更重载:" + Strings::Excerpt(text));
    return config;
}

std::string ReadGameCode(const std::string& file) {
    DebugManager::LogRed("deviceAssemblyDataSavePath:" + file);
    if (!FilesExtension::FileExists(file)) return {};
    using Devices = std::vector<DB_DeviceAssemblyData>;
    // value_or returns the list by value, so the loop keeps it alive; text that does not parse
    // gives an empty list and no rounds.
    for (const auto& device : TryFromJsonText<Devices>(FilesExtension::ReadTxtFile(file)).value_or(Devices())) {
        DebugManager::Log("dbDeviceAssemblyData.DeviceName:" + Strings::Excerpt(device.DeviceName) +
                          " Code:" + Strings::Excerpt(device.GameCodeName));
        // The first entry with this device's name and a code wins; a matching entry without a code
        // is passed over.
        if (device.DeviceName == Device::Name() && !device.GameCodeName.empty()) {
            DebugManager::Log("overrideGameCode: " + Strings::Excerpt(device.GameCodeName));
            return device.GameCodeName;
        }
    }
    return {};
}

}  // namespace

HotUpdate HotUpdate::Take() {
    const std::string folder = BuildPath::PersistentFolder() + "/kiln/hotUpdate";
    // Braced initialisers run from left to right, so both files have been read before the folder
    // is deleted below.
    HotUpdate update{ReadConfig(folder + "/RuntimeConfigJson.txt"),
                     ReadGameCode(folder + "/DeviceAssemblyDataJson.txt")};
    if (FilesExtension::DirectoryIsExists(folder)) {
        DebugManager::Guarded("DeleteDirectory() error:", [&] { FilesExtension::DeleteDirectory(folder); });
        DebugManager::LogRed("更新结束,清理hotUpdate目录..");
    }
    return update;
}

}  // namespace AssetsLobbyCoreApp
