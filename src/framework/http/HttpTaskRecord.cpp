#include "framework/http/HttpTaskRecord.h"

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/http/HttpTaskManager.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/HttpMessage.h"
#include "platform/net/Url.h"

namespace KavriFramework {
namespace {

constexpr std::string_view kDownloadName = "HttpTaskGetOssFileData";
constexpr std::string_view kUploadName = "HttpTaskPostUploadFilesToOssData";

HttpContent ContentOf(HttpRequest request) {
    return {std::move(request.headers.front().second), std::move(request.body)};
}

/// The reply of a first step. Nothing when there is none, and a failed result when it cannot be read.
template <class Reply>
std::optional<Reply> ReadStoreReply(HttpTaskRecord& record, std::string_view typeName) {
    const HttpTaskResultDataBase* result = record.GetResult();
    if (!result || !result->HasSuccessStatus() || result->file.empty()) return std::nullopt;
    try {
        return FromJsonText<std::optional<Reply>>(result->file);
    } catch (const JsonError&) {
        const std::string failure = DebugManager::FailureText();
        HttpTaskManager::LogError(
            fmt::format("{} CallGetOssUrlResultEvent({}) error:{}", typeName, record.ToString(), failure));
        record.Fail(failure);
        return std::nullopt;
    }
}

void QueueAgain(HttpTaskRecord& record, HttpTaskManager& http) {
    record.ClearResult();
    http.SendoutAsync(record.shared_from_this());
}

}  // namespace

std::string HttpTaskRecord::ToString() const {
    std::string text = fmt::format("url={} type={} ", LoggedAddress(url), EnumName(type));
    if (!savePath.empty()) text += "savePath=" + savePath + " ";
    if (!paramDic.empty()) text += "paramDic=" + DebugManager::ToDetailString(paramDic, " ") + " ";
    text += "isUseGlobalHeader=" + ToLogText(isUseGlobalHeader) + " ";
    if (!headerDic.empty()) text += "headerDic=";
    for (const auto& [name, value] : headerDic) text += name + " ";
    if (GetResult()) text += "\nresult=" + GetResult()->ToString();
    return text;
}

std::optional<HttpContent> HttpTaskRecord::GetHttpContent() const {
    if (type != EHttpTaskType::Post) return std::nullopt;
    HttpRequest form;
    form.SetFormBody({paramDic.begin(), paramDic.end()});
    return ContentOf(std::move(form));
}

void HttpTaskRecord::CallResultEvent(HttpTaskManager&) {
    if (!HasResultEvent()) return;
    try {
        if (GetResult()) GetResult()->OnBeforeCallResultEvent();
    } catch (...) {
        HttpTaskManager::LogError(ToString() + " OnBeforeCallResultEvent() error:" + DebugManager::FailureText());
    }
    RaiseResultEvent();
}

bool HttpTaskRecord::IsSuccess() const {
    return GetResult() && GetResult()->IsSuccess();
}

Ref<Texture> HttpTaskRecord::GetTexture2D() const {
    const auto* result = dynamic_cast<const HttpTaskTexture2DResultDataBase*>(GetResult());
    return result ? result->texture : nullptr;
}

HttpTaskResultDataBase& HttpTaskRecord::Fail(std::string failMsg) {
    HttpTaskResultDataBase& result = NewResult();
    result.SetStatus(false);
    result.msg = std::move(failMsg);
    return result;
}

std::string BuildPostJson(const std::string& url, const std::string& prefix, FunctionRef<std::string()> write) {
    try {
        const std::string json = write();
        return json.empty() || json == "null" ? "" : prefix + json;
    } catch (...) {
        HttpTaskManager::LogError("MyHttpPostJsonData(url=" + LoggedAddress(url) +
                                  ") error:" + DebugManager::FailureText());
        return {};
    }
}

std::string JsonPost::Describe(const HttpTaskRecord& record) const {
    return fmt::format("HttpTaskPostJsonData:type={} url={} savePath={} isUseGlobalHeader={} json={}\nresult={}",
                       EnumName(record.type), LoggedAddress(record.url), record.savePath,
                       ToLogText(record.isUseGlobalHeader), json, ToLogText(record.GetResult()));
}

std::string OssDownload::Describe(const HttpTaskRecord& record) const {
    return fmt::format(
        "{}:type={} ossUrl={} url={} isRequestOssDownloadUrl={} savePath={} isUseGlobalHeader={}\nresult={}",
        kDownloadName, EnumName(record.type), LoggedAddress(ossUrl), LoggedAddress(record.url),
        ToLogText(isRequestOssDownloadUrl), record.savePath, ToLogText(record.isUseGlobalHeader),
        ToLogText(record.GetResult()));
}

bool OssDownload::QueueNextStep(HttpTaskRecord& record, HttpTaskManager& http) {
    if (!isRequestOssDownloadUrl) return false;
    const auto reply = ReadStoreReply<HttpTaskGetOssUrlResultData>(record, kDownloadName);
    if (!reply || reply->url.empty()) return false;
    isRequestOssDownloadUrl = false;
    ossUrl = std::exchange(record.url, reply->url);
    record.savePath = downloadSavePath;
    record.ProgressEvent = DownloadProgressEvent;
    QueueAgain(record, http);
    return true;
}

std::string OssUpload::Describe(const HttpTaskRecord& record) const {
    std::vector<std::string> files;
    for (const HttpTaskUploadToOssFileData& entry : fileList) files.push_back(entry.md5 + "." + entry.type);
    return fmt::format(
        "{}:type={} url={} isRequestOssUploadFilesInfo={}  isUseGlobalHeader={} paramDic={} fileList={}\nresult={}",
        kUploadName, EnumName(record.type), LoggedAddress(record.url), ToLogText(isRequestOssUploadFilesInfo),
        ToLogText(record.isUseGlobalHeader), DebugManager::ToDetailString(record.paramDic, " "),
        DebugManager::ToDetailString(files, "\n"), ToLogText(record.GetResult()));
}

bool OssUpload::InitParamDic(HttpTaskRecord& record) const {
    if (std::ranges::all_of(fileList, [](const auto& entry) { return entry.file.empty(); })) {
        record.Fail("InitParamDic() fail:fileList is null or empty!");
        return false;
    }
    try {
        std::vector<HttpTaskUploadToOssFileData> descriptors = fileList;
        for (HttpTaskUploadToOssFileData& descriptor : descriptors) descriptor.file.clear();
        record.paramDic = {{"keys", ToJsonText(descriptors)}};
        return true;
    } catch (...) {
        const std::string failure =
            fmt::format("{} InitParamDic({}) error:{}", kUploadName, record.ToString(), DebugManager::FailureText());
        HttpTaskManager::LogError(record.Fail(failure).msg);
        return false;
    }
}

HttpContent OssUpload::UploadContent() const {
    const HttpTaskUploadToOssFileData& entry = fileList.at(fileIndex);
    HttpRequest form;
    form.SetMultipartBody(
        {{"id", entry.id},
         {"key", entry.key},
         {"policy", entry.policy},
         {"signature", entry.signature},
         {"file", entry.isBase64 != 0 ? EncryptTool::GetBase64DecodeByteArray(entry.file) : entry.file}});
    return ContentOf(std::move(form));
}

bool OssUpload::TakeUploadInfo(HttpTaskRecord& record) {
    const auto reply = ReadStoreReply<HttpTaskPostUploadFilesToOssResultData>(record, kUploadName);
    if (!reply || !reply->IsSuccess()) {
        if (record.IsSuccess()) record.Fail(reply ? reply->msg : "the server gave no upload information");
        return false;
    }
    for (HttpTaskUploadToOssFileData& entry : fileList) {
        if (entry.file.empty()) continue;
        const auto answer = std::ranges::find(reply->uploadFile, entry.md5, &HttpTaskUploadToOssFileData::md5);
        if (answer == reply->uploadFile.end() || (answer->isExist == 0 && answer->uploadUrl.empty())) {
            record.Fail("the server gave no upload information for " + entry.md5);
            return false;
        }
        HttpTaskUploadToOssFileData merged = *answer;
        merged.file = std::move(entry.file);
        merged.isBase64 = entry.isBase64;
        entry = std::move(merged);
    }
    // The store is another party: the app server's headers are not for it.
    record.isUseGlobalHeader = false;
    record.headerDic.clear();
    isRequestOssUploadFilesInfo = false;
    return true;
}

bool OssUpload::QueueNextStep(HttpTaskRecord& record, HttpTaskManager& http) {
    if (isRequestOssUploadFilesInfo) {
        if (!TakeUploadInfo(record)) return false;
    } else {
        if (!record.GetResult() || !record.GetResult()->HasSuccessStatus()) return false;
        ++fileIndex;
    }
    while (fileIndex < fileList.size() && (fileList[fileIndex].isExist != 0 || fileList[fileIndex].file.empty()))
        ++fileIndex;
    UploadProgressEvent(static_cast<int>(fileIndex * 100 / fileList.size()));

    if (fileIndex < fileList.size()) {
        record.url = fileList[fileIndex].uploadUrl;
        QueueAgain(record, http);
        return true;
    }
    if (auto* result = dynamic_cast<HttpTaskPostUploadFilesToOssResultData*>(&record.NewResult()))
        result->uploadFile = fileList;
    return false;
}

}  // namespace KavriFramework
