/*
 * Derives folder paths from the runtime options: phones build on the persistent folder itself,
 * while the desktop goes through a data folder inside it.
 */
#include "framework/extensions/BuildPath.h"

#include "framework/Framework.h"
#include "platform/base/Runtime.h"

namespace KavriFramework::BuildPath {
namespace {

bool IsPhone() {
    return Runtime::Options().platform != PlatformKind::Desktop;
}

}  // namespace

std::string PersistentFolder() {
    return Runtime::Options().persistentFolder;
}

std::string DataFolder() {
    const std::string folder = PersistentFolder() + "/Player/Data";
    // Made before it is returned, because a path such as "Data/../Captures/" resolves only while
    // "Data" itself exists.
    if (!Files::FolderExists(folder)) Files::MakeFolders(folder);
    return folder;
}

std::string FileStreamFolder() {
    return (IsPhone() ? "" : "file://") + Runtime::Options().builtInFolder.string() + "/AssetsResources/";
}

std::string ResourceFolder() {
    return ResourceCustomFolder("AssetsResources/");
}

std::string ResourceCustomFolder(const std::string& folderPath, bool isPcUsePersistentPath) {
    // With a persistent folder of "/p", the argument "Logs/" gives "/p/Logs/" on a phone and
    // "/p/Player/Data/../Logs/", which is "/p/Player/Logs/", on a desktop.
    return (IsPhone() || isPcUsePersistentPath ? PersistentFolder() + "/" : DataFolder() + "/../") + folderPath;
}

std::string TargetTexturePath() {
    if (Runtime::Options().platform == PlatformKind::Android) return "/storage/emulated/0/Pictures/Kiln/";
    return DataFolder() + "/../Captures/";
}

std::string InResourceCustomFolder() {
    return "/data/user/0/com.qv.kiln/cache/kiln/file";
}

}  // namespace KavriFramework::BuildPath
