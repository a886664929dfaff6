#pragma once

#include <any>
#include <optional>

#include "framework/http/HttpCommon.h"
#include "framework/http/HttpTaskResultData.h"
#include "framework/http/INetworkConnectMsg.h"

namespace KavriFramework {

class HttpTaskManager;

/// `Put` has no request form: such a record fails without being sent.
enum class EHttpTaskType { Get = 0, GetFile, Post, PostJson, Put };
BOOST_DESCRIBE_ENUM(EHttpTaskType, Get, GetFile, Post, PostJson, Put)

namespace EHttpTaskTypeExtend {
constexpr bool IsGet(EHttpTaskType type) {
    return type < EHttpTaskType::Post;
}
constexpr bool IsPost(EHttpTaskType type) {
    return type == EHttpTaskType::Post || type == EHttpTaskType::PostJson;
}
}  // namespace EHttpTaskTypeExtend

struct HttpContent {
    std::string contentType;
    std::string bytes;
};

/// The part of an `HttpTaskData` that does not depend on its result type. It belongs to the main thread, but for the
/// moments in which a worker builds its result and puts its file in place.
class HttpTaskRecord : public INetworkConnectMsg, public std::enable_shared_from_this<HttpTaskRecord> {
public:
    /// Header values are left out: they may be credentials.
    virtual std::string ToString() const;
    virtual std::optional<HttpContent> GetHttpContent() const;
    /// Runs the result's last hook and then the caller's callback.
    virtual void CallResultEvent(HttpTaskManager& http);

    bool IsSuccess() const;
    Ref<Texture> GetTexture2D() const;

    /// Null until the request has ended.
    virtual HttpTaskResultDataBase* GetResult() const = 0;
    /// Replaces the result by a new, successful one of the record's result type.
    virtual HttpTaskResultDataBase& NewResult() = 0;
    virtual void ClearResult() = 0;
    /// Whether building the result decodes the body, which is then done on a worker whichever way it was sent.
    virtual bool IsResultDecoded() const = 0;
    HttpTaskResultDataBase& Fail(std::string failMsg);

    std::string unique;
    EHttpTaskType type = EHttpTaskType::Get;
    std::string url;
    /// Replaced by the body only when the request succeeds.
    std::string savePath;
    bool isUseTask = false;
    std::any withObj;
    HttpTable paramDic;
    HttpTable headerDic;
    bool isUseGlobalHeader = true;
    HttpProgressEvent ProgressEvent;
    bool isCheckTimeout = false;
    /// It failed while it was being built, and is finished without being sent.
    bool isBeforeRequestError = false;
    /// Whether the body becomes the result's `msg` rather than its `file`.
    bool isAutoDeserializeToResultType = true;
    DownloadTag downloadUniqueTag;
    /// For a picture: the size it is drawn at, which it is decoded no larger than.
    PictureSize drawnSize;
    /// What the request is for, which gives its body limit and its time-outs.
    RequestUse use = RequestUse::kServerReply;

protected:
    virtual bool HasResultEvent() const = 0;
    virtual void RaiseResultEvent() = 0;
};

/// What `HttpTaskPostJsonData` adds to a record.
class JsonPost {
public:
    std::any jsonObject;
    std::string json;

protected:
    std::string Describe(const HttpTaskRecord& record) const;
};

/// What `HttpTaskGetOssFileData` adds to a record: it asks where a file is, and then fetches it from there.
class OssDownload {
public:
    bool isRequestOssDownloadUrl = true;
    std::string ossUrl;
    std::string downloadSavePath;
    HttpProgressEvent DownloadProgressEvent;

protected:
    std::string Describe(const HttpTaskRecord& record) const;
    /// True when the record has been queued again, so that its caller is not to be told yet.
    bool QueueNextStep(HttpTaskRecord& record, HttpTaskManager& http);
};

/// What `HttpTaskPostUploadFilesToOssData` adds to a record: it asks where its files are to go, and then posts each one
/// that the store lacks there, as a multipart form of "id", "key", "policy", "signature" and "file". The server's
/// descriptors replace those in `fileList`, whose contents stay.
class OssUpload {
public:
    bool isRequestOssUploadFilesInfo = true;
    /// Gets the share of the files that are done.
    HttpProgressEvent UploadProgressEvent;
    std::vector<HttpTaskUploadToOssFileData> fileList;

protected:
    std::string Describe(const HttpTaskRecord& record) const;
    bool InitParamDic(HttpTaskRecord& record) const;
    HttpContent UploadContent() const;
    bool QueueNextStep(HttpTaskRecord& record, HttpTaskManager& http);

private:
    bool TakeUploadInfo(HttpTaskRecord& record);

    std::size_t fileIndex = 0;
};

}  // namespace KavriFramework
