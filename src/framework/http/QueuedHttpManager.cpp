#include "framework/http/QueuedHttpManager.h"

#include <variant>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/FilesExtension.h"
#include "framework/http/PoolDecode.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Url.h"

namespace KavriFramework {

using namespace INetworkConnectMsgExtension;

namespace {

constexpr std::string_view kLogTag = "QueuedHttpManager";

std::string EndingText(const HttpResult& response) {
    switch (response.ending) {
        case HttpEnding::Completed:
            return fmt::format("error: Status Code={}-{} Message={}", response.status,
                               Strings::Excerpt(response.reason), Utf::Sanitize(Strings::Excerpt(response.body)));
        case HttpEnding::ConnectTimedOut: return "error:ConnectionTimedOut";
        case HttpEnding::TimedOut: return "error:TimedOut";
        default: return "error:" + WithStackTrace(response.error);
    }
}

}  // namespace

struct QueuedHttpManager::Record {
    std::string GetHTTPMethods() const { return type == RequestType::PostForm ? "POST" : "GET"; }

    /// Lets go of everything that belongs to the caller.
    void Clear() { *this = {.type = type, .url = std::move(url), .request = std::move(request)}; }

    HttpRequest BuildRequest() const {
        HttpRequest built{.url = url, .method = GetHTTPMethods(), .headers = {headers.begin(), headers.end()}};
        use.ApplyTo(built);
        if (isCheckTimeout) built.timeout = INetworkTimeoutExtension::CHECK_TIMEOUT_SECOND;
        if (type == RequestType::PostForm && !paramDic.empty())
            built.SetMultipartBody({paramDic.begin(), paramDic.end()});
        return built;
    }

    /// The percentage stays 0 while the length is unknown.
    void ReportProgress() {
        if (!ProgressEvent) return;
        const HttpProgress progress = request->Progress();
        if (std::exchange(reportedBytes, progress.downloadedBytes) == progress.downloadedBytes) return;
        const std::uint64_t total = progress.expectedBytes.value_or(0);
        Guarded([&] { ProgressEvent(total == 0 ? 0 : static_cast<int>(reportedBytes * 100 / total)); });
    }

    /// An empty `error` means success.
    void CallFinishEvent(const DownloadFailure& error, const std::string& body = {},
                         const Ref<Texture>& texture = {}) const {
        const bool isSuccess = error.error.empty();
        if (const auto* onImage = std::get_if<ImageEvent>(&FinishEvent))
            return (*onImage)(isSuccess, texture, error, withObj);
        if (const auto* onFile = std::get_if<FileEvent>(&FinishEvent))
            return (*onFile)(isSuccess, body, error, withObj);
        const std::string text = type == RequestType::DownloadText ? CleanDownloadedText(body) : Utf::Sanitize(body);
        std::get<TextEvent>(FinishEvent)(isSuccess, isSuccess ? text : error.error, withObj);
    }

    void Guarded(FunctionRef<void()> callback) const {
        try {
            callback();
        } catch (...) {
            DebugManager::LogError("url:" + LoggedAddress(url) + " error:" + DebugManager::FailureText(), kLogTag);
        }
    }

    std::string unique;
    std::any withObj;
    RequestType type = RequestType::Get;
    std::string url;
    HttpTable headers;
    HttpTable paramDic;
    std::unique_ptr<HttpTransfer> request;
    bool isCheckTimeout = false;
    std::string savePath;
    std::variant<TextEvent, FileEvent, ImageEvent> FinishEvent;
    HttpProgressEvent ProgressEvent;
    PictureSize drawn;
    RequestUse use = RequestUse::kServerReply;
    std::uint64_t reportedBytes = 0;
};

bool QueuedHttpManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::QueuedHttpManager;
    if (const auto root = Root()) root->AddUpdateEvent({this, &QueuedHttpManager::OnFrame});
    return TreeNode::Init(parameter);
}

bool QueuedHttpManager::Dispose(bool isForceClearAll) {
    waitList.clear();
    for (const RecordPtr& record : std::exchange(requestList, {})) Abort(*record);
    knownHosts.clear();
    if (const auto root = Root()) root->RemoveUpdateEvent({this, &QueuedHttpManager::OnFrame});
    return TreeNode::Dispose(isForceClearAll);
}

std::string QueuedHttpManager::Get(const std::string& url, TextEvent finishEvent, HttpTable headerDic,
                                   HttpTable paramDic, HttpProgressEvent progressEvent, std::any withObj,
                                   bool isCheckTimeout) {
    return CreateRecord({.withObj = std::move(withObj),
                         .type = RequestType::Get,
                         .url = url,
                         .headers = std::move(headerDic),
                         .paramDic = std::move(paramDic),
                         .isCheckTimeout = isCheckTimeout,
                         .FinishEvent = std::move(finishEvent),
                         .ProgressEvent = std::move(progressEvent)});
}

std::string QueuedHttpManager::PostForm(const std::string& url, TextEvent finishEvent, HttpTable headerDic,
                                        HttpTable paramDic, HttpProgressEvent progressEvent, std::any withObj,
                                        bool isCheckTimeout) {
    return CreateRecord({.withObj = std::move(withObj),
                         .type = RequestType::PostForm,
                         .url = url,
                         .headers = std::move(headerDic),
                         .paramDic = std::move(paramDic),
                         .isCheckTimeout = isCheckTimeout,
                         .FinishEvent = std::move(finishEvent),
                         .ProgressEvent = std::move(progressEvent)});
}

std::string QueuedHttpManager::DownloadText(const std::string& url, TextEvent finishEvent,
                                            QueuedDownloadOptions options) {
    return CreateRecord({.withObj = std::move(options.withObj),
                         .type = RequestType::DownloadText,
                         .url = url,
                         .savePath = std::move(options.savePath),
                         .FinishEvent = std::move(finishEvent),
                         .ProgressEvent = std::move(options.progressEvent),
                         .use = options.use.value_or(RequestUse::kConfigTable)});
}

std::string QueuedHttpManager::DownloadFile(const std::string& url, FileEvent finishEvent,
                                            QueuedDownloadOptions options) {
    return CreateRecord({.withObj = std::move(options.withObj),
                         .type = RequestType::DownloadFile,
                         .url = url,
                         .headers = std::move(options.headerDic),
                         .paramDic = std::move(options.paramDic),
                         .savePath = std::move(options.savePath),
                         .FinishEvent = std::move(finishEvent),
                         .ProgressEvent = std::move(options.progressEvent),
                         .use = options.use.value_or(RequestUse::kFile)});
}

std::string QueuedHttpManager::DownloadImage(const std::string& url, ImageEvent finishEvent,
                                             QueuedDownloadOptions options) {
    const RequestUse use = options.use.value_or(RequestUse::kListPicture);
    return CreateRecord({.withObj = std::move(options.withObj),
                         .type = RequestType::DownloadImage,
                         .url = url,
                         .savePath = std::move(options.savePath),
                         .FinishEvent = std::move(finishEvent),
                         .ProgressEvent = std::move(options.progressEvent),
                         .drawn = DrawnForUse(options.drawn, use),
                         .use = use});
}

std::string QueuedHttpManager::CreateRecord(Record record) {
    if (record.url.empty()) {
        const std::string error = EnumName(record.type) + "() error: url is empty!";
        DebugManager::LogError(error, kLogTag);
        record.CallFinishEvent(error);
        return {};
    }
    if (record.type != RequestType::PostForm) record.url = CombineUrlAndParamDic(record.url, record.paramDic);
    std::string unique = record.unique = GetConnectUnique(this);
    waitList.push_back(std::make_shared<Record>(std::move(record)));
    ProcessWaitList();
    return unique;
}

void QueuedHttpManager::OnFrame() {
    for (const RecordPtr& record : std::vector(requestList)) record->ReportProgress();
    ProcessWaitList();
}

void QueuedHttpManager::ProcessWaitList() {
    while (!waitList.empty() && (maxRequestCount == 0 || std::ssize(requestList) < maxRequestCount)) {
        const RecordPtr record = std::move(waitList.front());
        waitList.pop_front();
        requestList.push_back(record);
        RequestRecord(record);
    }
}

void QueuedHttpManager::RequestRecord(const RecordPtr& record) {
    SetCertificationValidator(record->url);
    const auto onDone = [this, weak = std::weak_ptr(record)](HttpResult& response) {
        if (const RecordPtr finished = weak.lock()) OnRequestFinished(finished, response);
    };
    record->request = std::make_unique<HttpTransfer>(record->BuildRequest(), HttpTransfer::Callback(this, onDone));
    SendAddConnectMsg(this, record->url, record->unique);
}

// The network layer gives every host the standard validation; this only notes a host's first request.
void QueuedHttpManager::SetCertificationValidator(const std::string& url) {
    const std::optional<Url> parsed = Url::Parse(url);
    if (parsed && knownHosts.insert(parsed->host).second)
        DebugManager::LogPurple(LoggedAddress(url) + " SetVerifyCertificate", kLogTag);
}

void QueuedHttpManager::OnRequestFinished(const RecordPtr& record, HttpResult& response) {
    record->ReportProgress();
    const bool isCancelledMeanwhile = record->unique.empty();
    if (isCancelledMeanwhile) return;

    if (!response.IsSuccess() || record->type != RequestType::DownloadImage) {
        RecordDownloadAsset(this, record->url, nullptr);
        return ProcessRecordFinish(record, response, nullptr);
    }
    const auto reply = std::make_shared<HttpResult>(std::move(response));
    const PictureSize drawn = record->drawn;
    const auto decode = [drawn](std::string_view bytes) { return DecodeImage(bytes, drawn); };
    const auto deliver = [this, reply, weak = std::weak_ptr(record)](Decoded<Bitmap>& picture) {
        OnPictureDecoded(weak.lock(), *reply, picture);
    };
    DecodeOnPool<Bitmap>(std::shared_ptr<const std::string>(reply, &reply->body), decode, {this, deliver});
}

void QueuedHttpManager::OnPictureDecoded(const RecordPtr& record, HttpResult& response, Decoded<Bitmap>& picture) {
    const bool isCancelledMeanwhile = !record || record->unique.empty();
    if (isCancelledMeanwhile) return;
    Ref<Texture> texture;
    if (picture.value) {
        texture = NewDownloadedTexture(std::move(*picture.value));
    } else {
        response.ending = HttpEnding::Broken;
        response.error = picture.error;
    }
    RecordDownloadAsset(this, record->url, texture);
    ProcessRecordFinish(record, response, texture, !picture.value);
}

void QueuedHttpManager::ProcessRecordFinish(const RecordPtr& record, const HttpResult& response,
                                            const Ref<Texture>& texture, bool isUndecodable) {
    std::erase(requestList, record);
    SendRemoeConnectMsg(this, record->unique);
    if (response.IsSuccess()) {
        DebugManager::LogPurple("url:" + LoggedAddress(record->url) + " success", kLogTag);
        FilesExtension::WriteFile(record->savePath, response.body);
        record->Guarded([&] { record->CallFinishEvent("", response.body, texture); });
    } else {
        const std::string error = "url:" + LoggedAddress(record->url) + " " + EndingText(response);
        DebugManager::LogError(error, kLogTag);
        record->Guarded([&] { record->CallFinishEvent({error, isUndecodable || IsRefusal(response)}); });
    }
    record->Clear();
    ProcessWaitList();
}

void QueuedHttpManager::ProcessingFirstByUnique(const std::vector<std::string>& uniqueList) {
    MoveListedToFront(waitList, uniqueList, &Record::unique);
}

void QueuedHttpManager::ProcessingFirstByUrl(const std::vector<std::string>& urlList) {
    MoveListedToFront(waitList, urlList, &Record::url);
}

void QueuedHttpManager::CancelRequest(const std::string& unique) {
    std::erase_if(waitList, [&](const RecordPtr& record) { return record->unique == unique; });
    const auto running = std::ranges::find(requestList, unique, &Record::unique);
    if (running == requestList.end()) return;
    const RecordPtr record = *running;
    requestList.erase(running);
    Abort(*record);
}

void QueuedHttpManager::CancelRequest(const std::vector<std::string>& uniqueList) {
    for (const std::string& unique : uniqueList) CancelRequest(unique);
}

void QueuedHttpManager::Abort(Record& record) {
    record.request->Abort();
    SendRemoeConnectMsg(this, record.unique);
    DebugManager::LogPurple("url:" + LoggedAddress(record.url) + " Aborted", kLogTag);
    record.Clear();
}

}  // namespace KavriFramework
