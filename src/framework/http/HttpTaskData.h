/*
 * Defines the typed request records that HttpTaskManager works through, and the factories that
 * build them. A factory picks the record class, fills its fields and returns it unsent, or null
 * when it refuses the input. HttpTaskData adds the typed result and callback to HttpTaskRecord,
 * which reaches them through the virtual methods overridden here. The JSON record replaces the
 * request's content, while the two Oss records also hold the callback back until their last step.
 */
#pragma once

#include "framework/http/HttpTaskRecord.h"
#include "platform/base/JsonRecord.h"

namespace KavriFramework {

// Declared ahead because the factories below name these classes, which derive from HttpTaskData
// and so can only be defined after it. The factory bodies need the full definitions only when they
// are instantiated.
template <class ResultType>
class HttpTaskPostJsonData;
template <class ResultType>
class HttpTaskGetOssFileData;
template <class ResultType>
class HttpTaskPostUploadFilesToOssData;

/// `prefix` and the JSON text that `write` gives; empty when that is empty or fails, which is logged.
std::string BuildPostJson(const std::string& url, const std::string& prefix, FunctionRef<std::string()> write);

/// A request for `HttpTaskManager`, which hands it to its callback with `result` filled in. A factory gives null when
/// it refuses: for an empty URL, form or JSON text.
template <class ResultType = HttpTaskResultDataBase>
class HttpTaskData : public HttpTaskRecord {
public:
    using Ptr = std::shared_ptr<HttpTaskData>;
    using ResultEvent = Delegate<void(HttpTaskData&)>;

    explicit HttpTaskData(std::string target = {}, std::string targetFile = {}) {
        unique = INetworkConnectMsgExtension::GetConnectUnique(this);
        url = std::move(target);
        savePath = std::move(targetFile);
    }

    // An empty paramDic is allowed here, unlike in CreatePost. The parameters travel in the URL,
    // and the record keeps them as well.
    static Ptr CreateGet(const std::string& url, ResultEvent DoResultEvent, HttpTable paramDic,
                         HttpTable headerDic = {}, HttpProgressEvent ProgressEvent = {}) {
        if (url.empty()) return nullptr;
        Ptr record = Make<HttpTaskData>(EHttpTaskType::Get, CombineUrlAndParamDic(url, paramDic),
                                        std::move(DoResultEvent), std::move(headerDic), std::move(ProgressEvent));
        // Moved only now, because CombineUrlAndParamDic above still had to read it.
        record->paramDic = std::move(paramDic);
        return record;
    }

    static Ptr CreateDownloadFile(const std::string& url, const std::string& savePath, ResultEvent DoResultEvent,
                                  HttpTable paramDic, HttpTable headerDic = {}, HttpProgressEvent ProgressEvent = {},
                                  DownloadTag downloadUniqueTag = {}) {
        // Built as a Get, which brings the empty-URL refusal and the combined URL with it; the
        // type is changed afterwards.
        Ptr record = CreateGet(url, std::move(DoResultEvent), std::move(paramDic), std::move(headerDic),
                               std::move(ProgressEvent));
        if (!record) return nullptr;
        record->type = EHttpTaskType::GetFile;
        // The body is a file's content, not JSON to be read into ResultType.
        record->isAutoDeserializeToResultType = false;
        record->savePath = savePath;
        record->downloadUniqueTag = std::move(downloadUniqueTag);
        return record;
    }

    static Ptr CreatePost(const std::string& url, ResultEvent DoResultEvent, HttpTable paramDic,
                          HttpTable headerDic = {}, HttpProgressEvent ProgressEvent = {}) {
        // A form without fields is refused, so callers must check for null even when the URL is
        // right.
        if (url.empty() || paramDic.empty()) return nullptr;
        Ptr record = Make<HttpTaskData>(EHttpTaskType::Post, url, std::move(DoResultEvent), std::move(headerDic),
                                        std::move(ProgressEvent));
        record->paramDic = std::move(paramDic);
        return record;
    }

    static Ptr CreatePostJson(const std::string& url, ResultEvent DoResultEvent, const std::string& json,
                              HttpTable headerDic = {}, HttpProgressEvent ProgressEvent = {}) {
        if (url.empty() || json.empty()) return nullptr;
        const auto record = Make<HttpTaskPostJsonData<ResultType>>(
            EHttpTaskType::PostJson, url, std::move(DoResultEvent), std::move(headerDic), std::move(ProgressEvent));
        record->json = json;
        return record;
    }

    // The constraint sends string-like arguments to the text overload above, so ready JSON text is
    // not serialized a second time as a string. Json itself is let in by name, even if it converts
    // to a string view.
    template <class Record>
        requires(!std::is_convertible_v<const Record&, std::string_view> || std::same_as<Record, Json>)
    static Ptr CreatePostJson(const std::string& url, ResultEvent DoResultEvent, const Record& jsonObject,
                              const std::string& jsonPrefix = {}, HttpTable headerDic = {},
                              HttpProgressEvent ProgressEvent = {}) {
        // With the prefix "data=" and a record written as {"a":1}, the text is data={"a":1}. A
        // failed or empty serialization gives an empty text, which the call below turns into null.
        const std::string json = BuildPostJson(url, jsonPrefix, [&] { return ToJsonText(jsonObject); });
        return CreatePostJson(url, std::move(DoResultEvent), json, std::move(headerDic), std::move(ProgressEvent));
    }

    /// Never refuses. The callback runs once, after the last step.
    static Ptr CreateDownloadOssFile(const std::string& url, const std::string& savePath, ResultEvent DoResultEvent,
                                     HttpTable paramDic, HttpProgressEvent ProgressEvent = {}) {
        // This record describes the first step only. The target path and the progress callback go
        // into downloadSavePath and DownloadProgressEvent, while savePath and ProgressEvent stay
        // empty, so the first request neither saves a file nor reports progress as the download.
        const auto record = Make<HttpTaskGetOssFileData<ResultType>>(
            EHttpTaskType::GetFile, CombineUrlAndParamDic(url, paramDic), std::move(DoResultEvent));
        record->isAutoDeserializeToResultType = false;
        record->paramDic = std::move(paramDic);
        record->downloadSavePath = savePath;
        record->DownloadProgressEvent = std::move(ProgressEvent);
        return record;
    }

    /// Never refuses; a list without content gives a record that fails without being sent.
    static Ptr CreateUploadFilesToOss(const std::string& url, std::vector<HttpTaskUploadToOssFileData> fileList,
                                      ResultEvent DoResultEvent, HttpProgressEvent ProgressEvent = {}) {
        const auto record =
            Make<HttpTaskPostUploadFilesToOssData<ResultType>>(EHttpTaskType::Post, url, std::move(DoResultEvent));
        record->isAutoDeserializeToResultType = false;
        record->fileList = std::move(fileList);
        record->UploadProgressEvent = std::move(ProgressEvent);
        // Must follow the assignment of fileList, from which InitParamDic builds the form. Its
        // failure is kept as a flag on the record instead of a null return, so the caller still
        // gets a record.
        record->isBeforeRequestError = !record->InitParamDic();
        return record;
    }

    // The pointer is null until NewResult has run, and the record keeps ownership. ClearResult or
    // another NewResult drops the record's hold on the object, so do not keep the pointer across
    // them.
    HttpTaskResultDataBase* GetResult() const final { return result.get(); }
    HttpTaskResultDataBase& NewResult() final { return *(result = std::make_shared<ResultType>()); }
    void ClearResult() final { result = nullptr; }
    bool IsResultDecoded() const final { return ResultType::kIsDecoded; }

    ResultEvent DoResultEvent;
    /// Stays null when a request on a worker is cancelled.
    std::shared_ptr<ResultType> result;

private:
    // Returns the concrete record type, so that a factory can fill the fields of a derived class
    // before the pointer becomes a Ptr. The record is default-constructed, which sets unique; the
    // rest is assigned afterwards.
    template <class Record>
    static std::shared_ptr<Record> Make(EHttpTaskType type, const std::string& url, ResultEvent onResult,
                                        HttpTable headerDic = {}, HttpProgressEvent onProgress = {}) {
        auto record = std::make_shared<Record>();
        record->type = type;
        record->url = url;
        record->DoResultEvent = std::move(onResult);
        record->headerDic = std::move(headerDic);
        record->ProgressEvent = std::move(onProgress);
        return record;
    }

    bool HasResultEvent() const final { return static_cast<bool>(DoResultEvent); }
    // The callback gets the record itself by reference, typed as HttpTaskData even for the derived
    // records. To keep it longer, hold a Ptr.
    void RaiseResultEvent() final { DoResultEvent(*this); }
};

template <class ResultType>
class HttpTaskPostJsonData : public HttpTaskData<ResultType>, public JsonPost {
public:
    // The base constructor has set unique already, but at that point the object was still only an
    // HttpTaskData. It is set again here, where this has the final type; the two Oss records do
    // the same.
    HttpTaskPostJsonData() { this->unique = INetworkConnectMsgExtension::GetConnectUnique(this); }

    std::string ToString() const override { return Describe(*this); }
    // The text is sent exactly as stored, prefix included; paramDic plays no part in this body.
    std::optional<HttpContent> GetHttpContent() const override { return HttpContent{"application/json", json}; }
};

template <class ResultType>
class HttpTaskGetOssFileData : public HttpTaskData<ResultType>, public OssDownload {
public:
    HttpTaskGetOssFileData() { this->unique = INetworkConnectMsgExtension::GetConnectUnique(this); }

    std::string ToString() const override { return Describe(*this); }
    void CallResultEvent(HttpTaskManager& http) override {
        // While another step could be queued, the caller's callback is withheld. Only when none
        // follows does the base version run, which keeps it to one callback for the whole chain.
        if (!QueueNextStep(*this, http)) HttpTaskRecord::CallResultEvent(http);
    }
};

template <class ResultType>
class HttpTaskPostUploadFilesToOssData : public HttpTaskData<ResultType>, public OssUpload {
public:
    HttpTaskPostUploadFilesToOssData() { this->unique = INetworkConnectMsgExtension::GetConnectUnique(this); }

    /// Puts the files' descriptors, without their contents, into the form field "keys".
    bool InitParamDic() { return OssUpload::InitParamDic(*this); }

    std::string ToString() const override { return Describe(*this); }
    std::optional<HttpContent> GetHttpContent() const override {
        // The same record serves both kinds of request: with the flag set it sends the form
        // holding the file descriptors, otherwise the upload content itself.
        return isRequestOssUploadFilesInfo ? HttpTaskRecord::GetHttpContent() : UploadContent();
    }
    void CallResultEvent(HttpTaskManager& http) override {
        // Same rule as for the Oss download: a queued step postpones the callback, and the last
        // one lets it through.
        if (!QueueNextStep(*this, http)) HttpTaskRecord::CallResultEvent(http);
    }
};

}  // namespace KavriFramework
