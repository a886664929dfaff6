#pragma once

#include <deque>

#include "framework/http/HttpTaskData.h"
#include "framework/http/INetworkTimeout.h"
#include "framework/tree/TreeNode.h"

namespace KavriFramework {

/// How a `Get` or a download of `HttpTaskManager` is sent: name only what differs from these.
struct HttpTaskOptions {
    /// Receives the body, and is replaced only when the request succeeds.
    std::string savePath;
    HttpTable paramDic;
    HttpTable headerDic;
    bool isUseGlobalHeader = true;
    HttpProgressEvent ProgressEvent;
    /// `Get` only: the whole request fails after 8 s.
    bool isCheckTimeout = true;
    bool isUseTask = false;
    std::any withObj;
    /// `DownloadTexture2D` only: the place that the picture is for, whose newest download alone answers.
    DownloadTag downloadUniqueTag;
    /// `DownloadTexture2D` only: the size the picture is drawn at, which it is decoded no larger than.
    PictureSize drawn;
    /// What the request is for, which gives its body limit and its time-outs; by default a server's reply for
    /// `Get`, any file for `DownloadFile`, and a picture of a list for `DownloadTexture2D`.
    std::optional<RequestUse> use;
};

/// How a `Post` or `PostJson` of `HttpTaskManager` is sent: name only what differs from these. A post carries its body
/// in its own parameter and is always a server's reply, so it has neither a form, a save path, a picture nor a use.
struct HttpTaskPostOptions {
    HttpTable headerDic;
    bool isUseGlobalHeader = true;
    HttpProgressEvent ProgressEvent;
    /// The whole request fails after 8 s.
    bool isCheckTimeout = true;
    bool isUseTask = false;
    std::any withObj;
};

/// The HTTP task queue: typed records, three at a time. A record is read one block a frame on the main thread or, with
/// `isUseTask`, at full speed beside the frames, its result then being built on a worker. A starting call gives the
/// request's id; when the record is refused, its callback fails inside the call and the id is empty. Main thread only.
class HttpTaskManager : public TreeNode<HttpTaskManager>, public INetworkConnectMsg, public INetworkTimeout {
public:
    static constexpr std::size_t BUFFER_SIZE = 4096;

    template <class ResultType>
    using ResultEvent = typename HttpTaskData<ResultType>::ResultEvent;

    static Ref<HttpTaskManager> Instance() { return RootManager<HttpTaskManager>(); }

    bool Init(const std::any& parameter) override;
    /// Drops what waits and cancels what runs, without callbacks.
    bool Dispose(bool isForceClearAll) override;

    using Options = HttpTaskOptions;
    using PostOptions = HttpTaskPostOptions;

    // Every request ends: when no byte has moved for its use's stall time-out, and when the whole exchange has taken
    // longer than its use allows or, with `isCheckTimeout`, 8 s. Either fails as the network does.

    /// The body becomes the result's `msg`.
    template <class ResultType = HttpTaskResultDataBase>
    std::string Get(const std::string& url, const ResultEvent<ResultType>& DoResultEvent, Options options = {}) {
        const auto record =
            HttpTaskData<ResultType>::CreateGet(url, DoResultEvent, std::move(options.paramDic),
                                                std::move(options.headerDic), std::move(options.ProgressEvent));
        if (record) {
            record->savePath = options.savePath;
            record->use = options.use.value_or(RequestUse::kServerReply);
        }
        return Start<ResultType>(
            record, DoResultEvent,
            {options.isUseGlobalHeader, options.isCheckTimeout, options.isUseTask, std::move(options.withObj)});
    }

    /// The body becomes the result's `file`. `isCheckTimeout` does not apply.
    template <class ResultType = HttpTaskResultDataBase>
    std::string DownloadFile(const std::string& url, const ResultEvent<ResultType>& DoResultEvent,
                             Options options = {}) {
        const auto record = HttpTaskData<ResultType>::CreateDownloadFile(
            url, options.savePath, DoResultEvent, std::move(options.paramDic), std::move(options.headerDic),
            std::move(options.ProgressEvent));
        if (record) record->use = options.use.value_or(RequestUse::kFile);
        return Start<ResultType>(record, DoResultEvent,
                                 {options.isUseGlobalHeader, false, options.isUseTask, std::move(options.withObj)});
    }

    /// Read the picture with the record's `GetTexture2D`; it is decoded no larger than `drawn` needs, or an unknown
    /// one for its use (`DrawnForUse`). `isCheckTimeout` does not apply.
    std::string DownloadTexture2D(const std::string& url,
                                  const ResultEvent<HttpTaskTexture2DResultDataBase>& DoResultEvent,
                                  Options options = {});

    /// The form is the body.
    template <class ResultType = HttpTaskResultDataBase>
    std::string Post(const std::string& url, const ResultEvent<ResultType>& DoResultEvent, HttpTable paramDic,
                     PostOptions options = {}) {
        const auto record = HttpTaskData<ResultType>::CreatePost(
            url, DoResultEvent, std::move(paramDic), std::move(options.headerDic), std::move(options.ProgressEvent));
        return Start<ResultType>(record, DoResultEvent, FlagsOf(std::move(options)));
    }

    /// `json` is the body as it is sent.
    template <class ResultType = HttpTaskResultDataBase>
    std::string PostJson(const std::string& url, const ResultEvent<ResultType>& DoResultEvent, const std::string& json,
                         PostOptions options = {}) {
        const auto record = HttpTaskData<ResultType>::CreatePostJson(
            url, DoResultEvent, json, std::move(options.headerDic), std::move(options.ProgressEvent));
        return Start<ResultType>(record, DoResultEvent, FlagsOf(std::move(options)));
    }

    /// The body is `jsonPrefix` followed by the object's JSON.
    template <class ResultType = HttpTaskResultDataBase, class Record>
        requires(!std::is_convertible_v<const Record&, std::string_view> || std::same_as<Record, Json>)
    std::string PostJson(const std::string& url, const ResultEvent<ResultType>& DoResultEvent, const Record& jsonObject,
                         const std::string& jsonPrefix = {}, PostOptions options = {}) {
        const auto record = HttpTaskData<ResultType>::CreatePostJson(
            url, DoResultEvent, jsonObject, jsonPrefix, std::move(options.headerDic), std::move(options.ProgressEvent));
        return Start<ResultType>(record, DoResultEvent, FlagsOf(std::move(options)));
    }

    /// Queues a record that a factory has made.
    void SendoutAsync(std::shared_ptr<HttpTaskRecord> record);

    /// Neither a callback nor a file follows, on either path, unless the record's file is already going into place:
    /// it then lands whole.
    void CancelRequest(const std::string& unique);
    void CancelRequest(const std::vector<std::string>& uniqueList);

    /// Moves waiting records to the front.
    void ProcessingFirstByUnique(const std::vector<std::string>& uniqueList);
    void ProcessingFirstByUrl(const std::vector<std::string>& urlList);

    void SetGlobalHeaderDic(HttpTable headerDic) { globalHeaderDic = std::move(headerDic); }

    static void Log(std::string_view msg);
    static void LogError(std::string_view error);

    int maxRequestCount = 3;
    /// Sent in addition to a record's own, even under the same name.
    HttpTable globalHeaderDic;
    bool IsRelease = true;

private:
    class Sending;
    using RecordPtr = std::shared_ptr<HttpTaskRecord>;

    struct Flags {
        bool isUseGlobalHeader;
        bool isCheckTimeout;
        bool isUseTask;
        std::any withObj;
    };

    static Flags FlagsOf(HttpTaskPostOptions options) {
        return {options.isUseGlobalHeader, options.isCheckTimeout, options.isUseTask, std::move(options.withObj)};
    }

    template <class ResultType>
    std::string Start(const RecordPtr& record, const ResultEvent<ResultType>& onResult, Flags flags) {
        if (record) return Queue(record, std::move(flags));
        const auto refused = std::make_shared<HttpTaskData<ResultType>>();
        refused->DoResultEvent = onResult;
        refused->Fail("Sendout() fail:url is null!");
        refused->CallResultEvent(*this);
        return {};
    }

    std::string Queue(const RecordPtr& record, Flags flags);
    void ProcessRequestQueue();
    void RequestWaitQueue();
    void SendoutFinish2(HttpTaskRecord& record);
    /// Takes the id off the cancel list; true when it was there.
    bool RemoveCancelList(const std::string& unique);

    int requestCount = 0;
    std::deque<RecordPtr> waitQueue;
    std::vector<std::string> cancelUniqueList;
    NewestDownloads downloadUniqueTagToHttpUniqueDic;
    bool isCancel = false;
};

}  // namespace KavriFramework
