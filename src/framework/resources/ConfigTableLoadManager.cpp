#include "framework/resources/ConfigTableLoadManager.h"

#include <map>

#include "framework/extensions/FilesExtension.h"
#include "framework/http/HttpCommon.h"
#include "framework/resources/ResManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/net/HttpTransfer.h"

namespace KavriFramework::ConfigTableLoadManager {
namespace {

PerModule<std::map<std::string, std::string>> jsonTextCache;

Path LocalFolder() {
    return Runtime::Options().persistentFolder / "_CT";
}

Path LocalFile(const std::string& fileName) {
    return LocalFolder() / (fileName + ".json");
}

Text ReadLocalCopy(const std::string& fileName) {
    if (!Files::IsContained(fileName) || !Files::Exists(LocalFile(fileName))) return std::nullopt;
    std::string text = FilesExtension::ReadTxtFile(LocalFile(fileName));
    return Strings::Trim(text).empty() ? Text() : std::move(text);
}

Text ReadResource(const std::string& fileName) {
    const std::vector<std::string> parts = Strings::Split(fileName, '/');
    if (parts.size() < 3) return std::nullopt;
    const Ref<TextAsset> asset = ResManager::Instance()->Load<TextAsset>(parts[1] + "/" + parts[2]);
    return asset ? asset->Text() : Text();
}

}  // namespace

void Init() {
    jsonTextCache->clear();
}

void LoadJsonFromLocal(const std::string& fileName, const Delegate<void(const Text&)>& onLoadCallback) {
    Text text = ReadLocalCopy(fileName);
    if (!text) text = ReadResource(fileName);
    if (text)
        CachejsonStr(fileName, *text);
    else
        jsonTextCache->erase(fileName);
    onLoadCallback(text);
}

void LoadJsonFromCDN(const std::string& fileName, const DownloadCallback& onDownloadCallback) {
    const std::string address = Settings::Text("contentHosts/test").value_or("") + "/public/" + fileName + ".json";
    const auto onDownloaded = [parts = Strings::Split(fileName, '/'), onDownloadCallback](bool success,
                                                                                          const Text& text) {
        if (success && parts.size() >= 2) CachejsonStr(parts[0] + "/ConfigTable/" + parts[1], *text);
        onDownloadCallback(success, text);
    };
    FrameTaskRunner::Instance()->StartRoutine(DownloadJsonFromCDN(address, onDownloaded));
}

Task<> DownloadJsonFromCDN(std::string cdnPath, DownloadCallback onDownloadCallback) {
    HttpTransfer transfer(RequestUse::kConfigTable.Request(std::move(cdnPath)));
    co_await transfer.Done();
    HttpResult& result = transfer.Result();
    onDownloadCallback(result.IsSuccess(), result.IsSuccess() ? std::move(result.body) : Text());
}

void CachejsonStr(const std::string& fileName, std::string jsonStr) {
    (*jsonTextCache)[fileName] = std::move(jsonStr);
}

void SaveJsonToLocal() {
    for (const auto& [fileName, text] : *jsonTextCache) SaveJsonToLocal(fileName, text);
}

void SaveJsonToLocal(const std::string& fileName) {
    if (const auto cached = jsonTextCache->find(fileName); cached != jsonTextCache->end())
        SaveJsonToLocal(fileName, cached->second);
}

void SaveJsonToLocal(const std::string& fileName, const std::string& jsonStr) {
    if (!Files::IsContained(fileName)) throw std::invalid_argument("\"" + fileName + "\" is no name of a config table");
    const Path file = LocalFile(fileName);
    Files::MakeFolders(file.parent_path());
    FilesExtension::WriteStrToTxtFile(file, jsonStr, FileMode::Create);
}

void OpenLocalSavePath() {
    Files::MakeFolders(LocalFolder());
}

void DeleteLocalSavePath() {
    Files::Remove(LocalFolder());
}

}  // namespace KavriFramework::ConfigTableLoadManager
