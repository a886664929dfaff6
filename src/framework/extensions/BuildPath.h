#pragma once

#include <string>

/// Folders by platform. Any thread.
namespace KavriFramework::BuildPath {

/// The engine's persistent folder.
std::string PersistentFolder();
/// The desktop's "data folder": a writable folder inside the persistent one, made on first use, so that the paths
/// beside it stay among the module's own files.
std::string DataFolder();

/// The built-in files' folder, as an address on the desktop. The HTTP clients do not fetch such addresses: read
/// built-in files through `Resources` or `Files`.
std::string FileStreamFolder();
std::string ResourceFolder();
/// On phones always under the persistent folder; on a desktop beside the data folder, unless `isPcUsePersistentPath`.
std::string ResourceCustomFolder(const std::string& folderPath, bool isPcUsePersistentPath = false);
std::string TargetTexturePath();
std::string InResourceCustomFolder();

}  // namespace KavriFramework::BuildPath
