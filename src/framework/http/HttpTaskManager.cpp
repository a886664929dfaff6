#include "framework/http/HttpTaskManager.h"

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/EncryptTool.h"
#include "framework/http/PoolDecode.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TaskManager.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/Files.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Url.h"

namespace KavriFramework {

using namespace INetworkConnectMsgExtension;
using namespace INetworkTimeoutExtension;

namespace {

constexpr std::string_view kLogTag = "HttpTaskManager";

/// The body on its way to a record's save path, where an older file stays until `Commit`.
class SaveFile {
public:
    /// When it cannot be opened, the request goes on without it.
    explicit SaveFile(HttpTaskRecord& record) : record(record) {
        try {
            if (!record.savePath.empty()) file.emplace(record.savePath);
        } catch (...) {
            LogFailure();
        }
    }

    void Append(std::string_view bytes) {
        Try([&] { file->Append(bytes); });
    }

    /// Call once the result is built. A file that could not be written fails the result.
    void Commit() {
        if (!record.IsSuccess()) return;
        Try([&] { file->Commit(); });
        if (failure.empty()) return;
        record.GetResult()->CopyFailInfo(
            HttpTaskResultDataBase::GetFailResultData<HttpTaskResultDataBase>(failure).get());
    }

private:
    void Try(FunctionRef<void()> write) {
        try {
            if (file) write();
        } catch (...) {
            failure = LogFailure();
            file.reset();
        }
    }

    std::string LogFailure() const {
        std::string text = fmt::format("Sendout(param={}) error:{}", record.ToString(), DebugManager::FailureText());
        HttpTaskManager::LogError(text);
        return text;
    }

    HttpTaskRecord& record;
    std::optional<AtomicFile> file;
    std::string failure;
};

void StoreBody(HttpTaskRecord& record, const std::string& bytes) {
    const std::string head = fmt::format("DoResultData(data={})", record.ToString());
    HttpTaskResultDataBase& result = record.NewResult();
    if (record.isAutoDeserializeToResultType) {
        result.msg = EncryptTool::GetUtf8String(bytes);
        HttpTaskManager::Log(fmt::format("{} length={} {} ResultMsg={}", head, bytes.size(),
                                         Utf::Utf16Length(result.msg), Strings::Excerpt(result.msg)));
    } else {
        result.file = bytes;
        HttpTaskManager::Log(fmt::format("{} length={}", head, bytes.size()));
    }
    if (result.OnDeserializeObjectFinish(record)) return;
    HttpTaskManager::Log(head + " OnDeserializeObjectFinish() fail!");
    result.SetStatus(false);
    result.isRefused = true;
}

void DoResultData(HttpTaskRecord& record, const std::string& bytes, int statusCode, bool isTimeout) {
    try {
        StoreBody(record, bytes);
        if (isTimeout) {
            record.GetResult()->msg = "timeout";
            record.GetResult()->SetStatus(false);
        }
    } catch (...) {
        const std::string failure = DebugManager::FailureText();
        HttpTaskManager::LogError(fmt::format("DoResultData(data={}) error:{}", record.ToString(), failure));
        record.Fail(failure);
    }
    record.GetResult()->code = statusCode;
}

}  // namespace

/// One running record. Its routine owns it, and it keeps the manager alive until the routine's next check.
class HttpTaskManager::Sending {
public:
    static Task<> Run(std::shared_ptr<HttpTaskManager> manager, RecordPtr record) {
        Sending sending(std::move(manager), std::move(record));
        if (!sending.Send()) {
            sending.Finish();
        } else if (sending.record->isUseTask) {
            co_await sending.Sendout();
        } else {
            co_await sending.SendoutFrameRoutine();
        }
    }

private:
    Sending(std::shared_ptr<HttpTaskManager> manager, RecordPtr record)
        : manager(std::move(manager)), record(std::move(record)) {}

    /// False when the record has failed without a request.
    bool Send() {
        if (record->isBeforeRequestError) return false;
        try {
            transfer.emplace(BuildRequest());
        } catch (...) {
            record->Fail("Sendout() error:" + DebugManager::FailureText()).code = 0;
            return false;
        }
        stopwatch = GetStartConnectTime(manager.get(), record->isCheckTimeout);
        announcedId = SendAddConnectMsg(manager.get(), record->url, record->unique);
        manager->downloadUniqueTagToHttpUniqueDic.Add(record->downloadUniqueTag, record->unique);
        return true;
    }

    HttpRequest BuildRequest() const {
        HttpRequest request{.url = record->url};
        record->use.ApplyTo(request);
        SetHttpClientHeader(request);
        if (EHttpTaskTypeExtend::IsGet(record->type)) return request;
        if (!EHttpTaskTypeExtend::IsPost(record->type))
            throw std::invalid_argument("no request form for the type " + EnumName(record->type));
        request.method = "POST";
        if (std::optional<HttpContent> content = record->GetHttpContent()) {
            request.SetHeader("Content-Type", content->contentType);
            request.body = std::move(content->bytes);
        }
        return request;
    }

    void SetHttpClientHeader(HttpRequest& request) const {
        request.headers.assign(record->headerDic.begin(), record->headerDic.end());
        if (record->isUseGlobalHeader) std::ranges::copy(manager->globalHeaderDic, std::back_inserter(request.headers));
    }

    Task<> SendoutFrameRoutine() {
        while (!HasHead() && !transfer->IsDone()) {
            co_await NextFrame();
            if (IsCancelAndSendResult()) co_return;
        }
        if (HasFailed()) co_return SendoutFailResult();

        const auto file = std::make_shared<SaveFile>(*record);
        std::string bytes;
        for (std::string block = transfer->Read(BUFFER_SIZE); !block.empty() || !transfer->IsDone();
             block = transfer->Read(BUFFER_SIZE)) {
            bytes += block;
            file->Append(block);
            ReportProgress(bytes.size());
            co_await NextFrame();
            if (IsCancelAndSendResult()) co_return;
        }
        if (HasFailed()) co_return SendoutFailResult();
        // A picture is decoded as its result is built, which is no work for the main thread.
        if (record->IsResultDecoded()) co_return BuildResultOnWorker(std::move(bytes), false, file);
        DoResultData(*record, bytes, transfer->Progress().status, false);
        file->Commit();
        Finish();
    }

    /// The body gathers on the I/O thread rather than on a blocked worker, of which the pool has few.
    Task<> Sendout() {
        const Ref<TaskManager> tasks = TaskManager::Instance();
        const Cancellation cancel;
        const std::uint64_t task = tasks->AddTask(cancel);
        BodyEnd end = BodyEnd::Pending;
        while (end == BodyEnd::Pending && !cancel.IsCancelled()) {
            co_await NextFrame();
            if (!cancel.IsCancelled()) end = CheckArrivedBlocks();
        }
        if (tasks) tasks->RemoveTask(task);

        if (cancel.IsCancelled()) co_return Abandon();
        if (end == BodyEnd::Failed) co_return SendoutFailResult();
        if (end == BodyEnd::Cancelled) co_return Abandon();
        BuildResultOnWorker(std::move(transfer->Result().body), end == BodyEnd::TimedOut);
    }

    enum class BodyEnd { Pending, Whole, Failed, Cancelled, TimedOut };

    /// Cancellation and the time-out are noticed only when more of the body has come.
    BodyEnd CheckArrivedBlocks() {
        if (HasFailed()) return BodyEnd::Failed;
        const std::uint64_t downloaded = transfer->Progress().downloadedBytes;
        if (std::exchange(checkedBytes, downloaded) != downloaded) {
            if (IsSuperseded()) return BodyEnd::Cancelled;
            if (manager->RemoveCancelList(record->unique)) {
                Log("cancel " + LoggedAddress(record->url));
                return BodyEnd::Cancelled;
            }
            if (IsConnectTimeout(manager.get(), record->isCheckTimeout, stopwatch)) return BodyEnd::TimedOut;
            ReportProgress(downloaded);
        }
        return transfer->IsDone() ? BodyEnd::Whole : BodyEnd::Pending;
    }

    /// Builds the result on a worker, and then lands it: the file goes into place, on a worker too, and the caller is
    /// told. `written` has the body already, when given. A record cancelled or superseded before it lands ends as it
    /// would have while its body came, whichever path it was sent on: no file and no callback. Once its file is going
    /// into place it is past cancelling, and lands whole.
    void BuildResultOnWorker(std::string bytes, bool isTimeout, std::shared_ptr<SaveFile> written = {}) {
        const int status = transfer->Progress().status;
        Close();
        auto build = [record = record, bytes = std::move(bytes), status, isTimeout,
                      written = std::move(written)](const TaskDataPtr& data) {
            const std::shared_ptr<SaveFile> file = written ? written : std::make_shared<SaveFile>(*record);
            if (!written) file->Append(bytes);
            DoResultData(*record, bytes, status, isTimeout);
            data->SetResult(file);
            return data;
        };
        const auto land = [manager = manager.get(), record = record](const TaskDataPtr& built) {
            if (TakeCancellation(*manager, *record)) {
                Log("cancel " + LoggedAddress(record->url));
                --manager->requestCount;
                return;
            }
            auto commit = [file = built->GetResultSafe<std::shared_ptr<SaveFile>>()](const TaskDataPtr& data) {
                if (file) file->Commit();
                return data;
            };
            const auto finish = [manager, record](const TaskDataPtr&) { manager->SendoutFinish2(*record); };
            TaskManager::Instance()->RunTask2(std::move(commit), {}, {manager, finish});
        };
        TaskManager::Instance()->RunTask2(std::move(build), {}, {manager.get(), land});
    }

    bool HasHead() const { return transfer->Progress().status != 0; }

    bool HasFailed() {
        if (transfer->IsDone()) return !transfer->Result().IsSuccess();
        return HasHead() && !HttpResult{.status = transfer->Progress().status}.HasSuccessStatus();
    }

    bool IsSuperseded() const {
        return manager->downloadUniqueTagToHttpUniqueDic.IsSuperseded(record->downloadUniqueTag, record->unique);
    }

    /// Whether a record has been cancelled: by its id, which then leaves the cancel list, by a newer record of its tag,
    /// or by the manager's end.
    static bool TakeCancellation(HttpTaskManager& manager, const HttpTaskRecord& record) {
        return manager.RemoveCancelList(record.unique) || manager.isCancel ||
               manager.downloadUniqueTagToHttpUniqueDic.IsSuperseded(record.downloadUniqueTag, record.unique);
    }

    bool IsCancelAndSendResult() {
        if (TakeCancellation(*manager, *record)) {
            Log("cancel " + LoggedAddress(record->url));
            Abandon();
            return true;
        }
        if (!IsConnectTimeout(manager.get(), record->isCheckTimeout, stopwatch)) return false;
        LogError(LoggedAddress(record->url) + " timeout");
        record->Fail("kiln timeout");
        Finish();
        return true;
    }

    /// Without an announced length, what has come counts as the whole.
    void ReportProgress(std::uint64_t downloaded) {
        if (downloaded == 0) return;
        const std::uint64_t total = std::max(transfer->Progress().expectedBytes.value_or(0), downloaded);
        const int percent = static_cast<int>(downloaded * 100 / total);
        if (std::exchange(lastPercent, percent) == percent) return;
        DebugManager::Guarded("ProgressEvent() error:", [&] { record->ProgressEvent(percent); });
    }

    void SendoutFailResult() {
        const int status = transfer->Progress().status;
        const std::string message =
            transfer->IsDone() ? transfer->Result().error : fmt::format("HTTP status {}", status);
        HttpTaskResultDataBase& result = record->Fail("Sendout() error:" + WithStackTrace(message));
        result.code = status;
        result.isRefused = transfer->IsDone() && IsRefusal(transfer->Result());
        Finish();
    }

    void Close() {
        if (transfer) transfer->Abort();
        SendRemoeConnectMsg(manager.get(), announcedId);
    }

    void Abandon() {
        Close();
        --manager->requestCount;
    }

    void Finish() {
        Close();
        manager->SendoutFinish2(*record);
    }

    const std::shared_ptr<HttpTaskManager> manager;
    const RecordPtr record;
    std::optional<HttpTransfer> transfer;
    std::optional<Stopwatch> stopwatch;
    std::string announcedId;
    std::uint64_t checkedBytes = 0;
    int lastPercent = 0;
};

bool HttpTaskManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::HttpTaskManager;
    if (const auto root = Root()) root->AddUpdateEvent({this, &HttpTaskManager::ProcessRequestQueue});
    return TreeNode::Init(parameter);
}

bool HttpTaskManager::Dispose(bool isForceClearAll) {
    globalHeaderDic.clear();
    downloadUniqueTagToHttpUniqueDic.Clear();
    cancelUniqueList.clear();
    waitQueue.clear();
    if (const auto root = Root()) root->RemoveUpdateEvent({this, &HttpTaskManager::ProcessRequestQueue});
    isCancel = true;
    return TreeNode::Dispose(isForceClearAll);
}

std::string HttpTaskManager::DownloadTexture2D(const std::string& url,
                                               const ResultEvent<HttpTaskTexture2DResultDataBase>& DoResultEvent,
                                               Options options) {
    using Result = HttpTaskTexture2DResultDataBase;
    const auto record = HttpTaskData<Result>::CreateDownloadFile(
        url, options.savePath, DoResultEvent, std::move(options.paramDic), std::move(options.headerDic),
        std::move(options.ProgressEvent), std::move(options.downloadUniqueTag));
    if (record) {
        record->use = options.use.value_or(RequestUse::kListPicture);
        record->drawnSize = DrawnForUse(options.drawn, record->use);
    }
    return Start<Result>(record, DoResultEvent,
                         {options.isUseGlobalHeader, false, options.isUseTask, std::move(options.withObj)});
}

std::string HttpTaskManager::Queue(const RecordPtr& record, Flags flags) {
    record->isUseGlobalHeader = flags.isUseGlobalHeader;
    record->isCheckTimeout = flags.isCheckTimeout;
    record->isUseTask = flags.isUseTask;
    record->withObj = std::move(flags.withObj);
    SendoutAsync(record);
    return record->unique;
}

void HttpTaskManager::SendoutAsync(std::shared_ptr<HttpTaskRecord> record) {
    if (!record) return LogError("SendoutFinish() httpData is null!");
    waitQueue.push_back(std::move(record));
    ProcessRequestQueue();
}

void HttpTaskManager::ProcessRequestQueue() {
    while (!waitQueue.empty() && requestCount < maxRequestCount) RequestWaitQueue();
}

void HttpTaskManager::RequestWaitQueue() {
    RecordPtr record = std::move(waitQueue.front());
    waitQueue.pop_front();
    if (RemoveCancelList(record->unique)) return Log("cancel " + record->ToString());
    ++requestCount;
    FrameTaskRunner::Instance()->StartRoutine(
        Sending::Run(std::static_pointer_cast<HttpTaskManager>(shared_from_this()), std::move(record)));
}

void HttpTaskManager::SendoutFinish2(HttpTaskRecord& record) {
    --requestCount;
    record.CallResultEvent(*this);
    RecordDownloadAsset(this, record.url, record.GetTexture2D());
}

void HttpTaskManager::CancelRequest(const std::string& unique) {
    if (!unique.empty() && std::ranges::count(cancelUniqueList, unique) == 0) cancelUniqueList.push_back(unique);
}

void HttpTaskManager::CancelRequest(const std::vector<std::string>& uniqueList) {
    for (const std::string& unique : uniqueList) CancelRequest(unique);
}

bool HttpTaskManager::RemoveCancelList(const std::string& unique) {
    return std::erase(cancelUniqueList, unique) > 0;
}

void HttpTaskManager::ProcessingFirstByUnique(const std::vector<std::string>& uniqueList) {
    MoveListedToFront(waitQueue, uniqueList, &HttpTaskRecord::unique);
}

void HttpTaskManager::ProcessingFirstByUrl(const std::vector<std::string>& urlList) {
    MoveListedToFront(waitQueue, urlList, &HttpTaskRecord::url);
}

void HttpTaskManager::Log(std::string_view msg) {
    DebugManager::LogPurple(msg, kLogTag);
}

void HttpTaskManager::LogError(std::string_view error) {
    DebugManager::LogError(error, kLogTag);
}

}  // namespace KavriFramework
