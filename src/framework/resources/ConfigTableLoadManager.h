#pragma once

#include <optional>
#include <string>

#include "framework/Framework.h"
#include "platform/base/Task.h"

/// Fetches config tables as JSON text and keeps them in memory. A local name is "<game>/ConfigTable/<table>", and a
/// download name "<game>/<table>". Main thread only.
namespace KavriFramework::ConfigTableLoadManager {

using Text = std::optional<std::string>;
using DownloadCallback = Delegate<void(bool success, const Text& text)>;

/// Empties the cache.
void Init();

/// From the local copy, or else from the resource "ConfigTable/<table>". Calls back inside the call.
void LoadJsonFromLocal(const std::string& fileName, const Delegate<void(const Text&)>& onLoadCallback = {});

/// From the host that the setting "contentHosts/test" names. The text is cached under the table's local name.
void LoadJsonFromCDN(const std::string& fileName, const DownloadCallback& onDownloadCallback = {});
Task<> DownloadJsonFromCDN(std::string cdnPath, DownloadCallback onDownloadCallback);

void CachejsonStr(const std::string& fileName, std::string jsonStr);

/// These throw when a folder cannot be made, or when the name leads out of the local folder.
void SaveJsonToLocal();
void SaveJsonToLocal(const std::string& fileName);
void SaveJsonToLocal(const std::string& fileName, const std::string& jsonStr);

/// Makes, or deletes, the folder of the local copies.
void OpenLocalSavePath();
void DeleteLocalSavePath();

}  // namespace KavriFramework::ConfigTableLoadManager
