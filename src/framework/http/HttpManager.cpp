/*
 * Runs HTTP requests and downloads as coroutines on the frame task runner and answers through
 * callbacks, while the caller gets the request's id at once. Each starting method builds a `Call`;
 * its routine awaits `Perform`, which polls the transfer at the end of each frame until it is
 * done, overdue or cancelled. Raw requests then read a JSON envelope, files are handed over as
 * bytes, and pictures and sounds are decoded on the pool first. Running calls watch the manager's
 * dispose count, cancel list and table of newest downloads, and end without an answer when one of
 * these tells them to.
 */
#include "framework/http/HttpManager.h"

#include <functional>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/FilesExtension.h"
#include "framework/http/PoolDecode.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Threads.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Network.h"
#include "platform/net/Url.h"

namespace KavriFramework {

using namespace INetworkConnectMsgExtension;
using namespace INetworkTimeoutExtension;

namespace {

constexpr int kNoStatus = -1;

/// The byte counts at their last change.
struct ProgressData {
    std::string ToString() const {
        return fmt::format("uploadedBytes:{} downloadedBytes:{} recordTime:{}", uploadedBytes, downloadedBytes,
                           recordTime);
    }

    std::uint64_t uploadedBytes = 0;
    std::uint64_t downloadedBytes = 0;
    // When either count last changed, on `Clock`; the stall is measured from here.
    Seconds recordTime = 0;
};

// Whether neither count has moved for `CHECK_TIMEOUT_SECOND`. The first call has no record yet, so
// it stores one and returns false, and a change of either count starts the wait anew. Counts
// stored at 12 s and still equal at 15 s give a stall of 3 s, because the record is left alone
// while they stay equal.
bool IsProgressNoChangeLongTime(const HttpTransfer& transfer, std::optional<ProgressData>& progress) {
    const HttpProgress now = transfer.Progress();
    if (progress && progress->uploadedBytes == now.uploadedBytes && progress->downloadedBytes == now.downloadedBytes) {
        return Clock::Now() - progress->recordTime >= CHECK_TIMEOUT_SECOND;
    }
    progress = {now.uploadedBytes, now.downloadedBytes, Clock::Now()};
    return false;
}

void CallProgressEvent(const HttpTransfer& transfer, const HttpProgressEvent& onProgress) {
    if (!onProgress) return;
    // Called on every check, even if nothing has moved. The cast cuts rather than rounds, so a
    // fraction of 0.996 is reported as 99.
    DebugManager::Guarded("CallProgressEvent() error:",
                          [&] { onProgress(static_cast<int>(transfer.DownloadFraction() * 100)); });
}

std::optional<HttpResponse> ReadEnvelope(const std::string& body) {
    std::optional<HttpResponse> envelope = TryFromJsonText<HttpResponse>(body);
    // The body is kept beside the parsed fields because `onSuccess` is given the whole text.
    if (envelope) envelope->text = body;
    return envelope;
}

/// Decodes a successful reply's body on the pool. A body that does not decode turns the reply into a failure.
template <class T>
Task<std::optional<T>> DecodeBody(std::shared_ptr<HttpResult> reply, std::function<T(std::string_view)> decode) {
    // A failed reply is left as it is, so its own error and body still reach the failure text.
    if (!reply->IsSuccess()) co_return std::nullopt;
    // This pointer points at the body but shares ownership of the whole reply, so the bytes
    // outlive the pool's work without being copied.
    Decoded<T> decoded = co_await DecodeOnPool<T>(std::shared_ptr<const std::string>(reply, &reply->body), decode);
    // The whole reply is replaced, body included; only the status is carried over. Callers that
    // need to know how the file arrived must ask before they decode.
    if (!decoded.value) *reply = {.ending = HttpEnding::Broken, .status = reply->status, .error = decoded.error};
    co_return std::move(decoded.value);
}

}  // namespace

struct HttpManager::ReplyEvents {
    SuccessEvent onSuccess;
    ErrorEvent onError;
    FullResponseEvent onFullResponse;
};

/// One request from its sending to its reply, checked at the end of every frame.
class HttpManager::Call {
public:
    /// False when the request was cancelled; otherwise `reply` is filled.
    Task<bool> Perform() {
        // A raw request waits a frame before it gets here, and the lines below need the manager.
        if (!manager) co_return false;
        SendAddConnectMsg(manager.Get(), request.url, unique);
        // From here on an older call with the same tag finds itself superseded at its next check.
        // An empty tag is not recorded.
        manager->downloadUniqueTagToHttpUniqueDic.Add(tag, unique);
        stopwatch = GetStartConnectTime(manager.Get(), isCheckTimeout);
        HttpTransfer transfer(request);

        Verdict verdict = Verdict::Running;
        while (verdict == Verdict::Running) {
            // Waiting comes before checking, so even a transfer that ends at once is answered no
            // earlier than the end of a frame.
            co_await EndOfFrame();
            verdict = Check(transfer);
        }
        // A call that timed out or was cancelled may still be transferring, so it is stopped
        // before its result is moved out.
        transfer.Abort();
        if (verdict != Verdict::Cancelled) co_await EndOfFrame();
        SendRemoeConnectMsg(manager.Get(), unique);

        reply = std::make_shared<HttpResult>(std::move(transfer.Result()));
        // Replaces whatever error the abort left, so that the failure text names the time-out.
        if (verdict == Verdict::TimedOut) reply->error = "kiln timeout";
        // The manager may have been disposed during the extra frame above, so the verdict alone is
        // not enough.
        co_return verdict != Verdict::Cancelled && !IsDisposed();
    }

    // `InitSelf` sets `isCancel` back to false, so the flag alone would revive calls made before a
    // dispose. The count does not go back: a call made at 2 stays disposed once the manager is at
    // 3.
    bool IsDisposed() const { return !manager || manager->isCancel || manager->disposeCount != disposeCount; }

    // Reads `reply`, so it may be called only after `Perform` has returned true.
    std::string FailureText(std::string_view routine) const {
        return fmt::format("{}() url={} error:{}", routine, LoggedAddress(request.url), Strings::Excerpt(reply->error));
    }

    std::string FailureTextWithBody(std::string_view routine) const {
        // Sanitized after the cut, so the appended text is valid UTF-8 wherever the excerpt ends.
        return FailureText(routine) + "\n" + Utf::Sanitize(Strings::Excerpt(reply->body));
    }

    Ref<HttpManager> manager;
    // The manager's count when the call was made, which `IsDisposed` compares with the present
    // one.
    int disposeCount = 0;
    std::string unique;
    HttpRequest request;
    HttpProgressEvent onProgress;
    bool isCheckTimeout = false;
    DownloadTag tag;
    // Null until `Perform` has ended the transfer. Shared, because the pool holds it while
    // decoding the body.
    std::shared_ptr<HttpResult> reply;

private:
    enum class Verdict { Running, Done, TimedOut, Cancelled };

    // The order decides ties. Progress comes first, so the last percentage is reported in the
    // frame that finishes the transfer. Cancelling comes before completion, so a reply that
    // arrives in the same frame is dropped. Completion comes before the time-outs, so a finished
    // transfer is not failed for being late.
    Verdict Check(const HttpTransfer& transfer) {
        CallProgressEvent(transfer, onProgress);
        // `IsDisposed` must stay first, as it keeps a missing manager from being used; the
        // progress callback just above may itself have disposed it.
        if (IsDisposed() || manager->IsCancelByUnique(unique, request.url)) return Verdict::Cancelled;
        if (manager->downloadUniqueTagToHttpUniqueDic.IsSuperseded(tag, unique)) return Verdict::Cancelled;
        if (transfer.IsDone()) return Verdict::Done;

        // Two limits apply: the time since the start, governed by `isCheckTimeout`, and the time
        // without progress, which holds for every call. The log tells them apart as "timeout" and
        // "timeout2".
        const bool isOverdue = IsConnectTimeout(manager.Get(), isCheckTimeout, stopwatch);
        if (!isOverdue && !IsProgressNoChangeLongTime(transfer, progress)) return Verdict::Running;
        DebugManager::LogError(LoggedAddress(request.url) + (isOverdue ? " timeout" : " timeout2"));
        return Verdict::TimedOut;
    }

    std::optional<Stopwatch> stopwatch;
    std::optional<ProgressData> progress;
};

bool WebRequestCertificate::ValidateCertificate(std::string_view certificateData) const {
    return Network::IsTrustedCertificate(certificateData);
}

bool HttpManager::Init(const std::any& parameter) {
    InitSelf();
    return TreeNodeMono::Init(parameter);
}

// Runs from both `Init` and `Ready`. It leaves `disposeCount` alone, so that calls from before a
// dispose stay ended.
void HttpManager::InitSelf() {
    DisposeOrder = EITreeNodeDisposeOrder::HttpManager;
    isCancel = false;
    downloadUniqueTagToHttpUniqueDic.Clear();
}

bool HttpManager::Ready() {
    InitSelf();
    return TreeNodeMono::Ready();
}

bool HttpManager::Dispose(bool isForceClearAll) {
    isCancel = true;
    ++disposeCount;
    // Calls ended by the dispose stop at `IsDisposed` and do not reach `IsCancelByUnique`, so
    // their ids would otherwise stay listed.
    cancelUniqueList.clear();
    downloadUniqueTagToHttpUniqueDic.Clear();
    return TreeNodeMono::Dispose(isForceClearAll);
}

// Only notes the id; the call ends at its next check. An empty id is ignored and a repeated one is
// listed once.
void HttpManager::CancelRequest(const std::string& unique) {
    if (!unique.empty() && std::ranges::count(cancelUniqueList, unique) == 0) cancelUniqueList.push_back(unique);
}

bool HttpManager::IsCancelByUnique(const std::string& unique, const std::string& url) {
    // Takes the id off the list as it answers, so one cancellation is reported once.
    if (std::erase(cancelUniqueList, unique) == 0) return false;
    DebugManager::Log("Cancel " + LoggedAddress(url), "HttpManager");
    return true;
}

HttpManager::Call HttpManager::MakeCall(const std::string& url, HttpProgressEvent onProgress, const RequestUse& use) {
    Call call;
    call.manager = this;
    // The count and the id are fixed now, before the routine runs, so that a dispose in between is
    // noticed and the id can be returned at once.
    call.disposeCount = disposeCount;
    call.unique = GetConnectUnique(this);
    call.request.url = url;
    use.ApplyTo(call.request);
    call.onProgress = std::move(onProgress);
    return call;
}

std::string HttpManager::GetRequest(const std::string& url, const HttpTable& headers, RequestOptions options) {
    Call call = MakeCall(url, std::move(options.onProgress));
    return StartRawRequest(std::move(call), headers, std::move(options));
}

std::string HttpManager::PostRequest(const std::string& url, std::optional<std::string> postData,
                                     const HttpTable& headers, RequestOptions options) {
    Call call = MakeCall(url, {});
    call.request.method = "POST";
    // Without `postData` no body is set, whereas an empty string still sets one.
    if (postData) call.request.SetJsonBody(std::move(*postData));
    return StartRawRequest(std::move(call), headers, std::move(options));
}

std::string HttpManager::PostFormRequest(const std::string& url, const HttpTable& formDic, const HttpTable& headers,
                                         RequestOptions options) {
    Call call = MakeCall(url, {});
    call.request.method = "POST";
    if (!formDic.empty()) call.request.SetFormBody({formDic.begin(), formDic.end()});
    return StartRawRequest(std::move(call), headers, std::move(options));
}

std::string HttpManager::PutRequest(const std::string& url, std::optional<std::string> postData,
                                    const HttpTable& headers, RequestOptions options) {
    Call call = MakeCall(url, {});
    call.request.method = "PUT";
    if (postData) call.request.SetJsonBody(std::move(*postData));
    return StartRawRequest(std::move(call), headers, std::move(options));
}

std::string HttpManager::StartRawRequest(Call call, const HttpTable& headers, RequestOptions options) {
    for (const auto& [name, value] : headers) {
        // A pair with an empty name or an empty value is not sent.
        if (!name.empty() && !value.empty()) call.request.SetHeader(name, value);
    }
    call.isCheckTimeout = options.isCheckTimeout;
    // Copied before `call` is moved into the routine, which leaves nothing to return from it.
    std::string unique = call.unique;
    ReplyEvents events{std::move(options.onSuccess), std::move(options.onError), std::move(options.onFullResponse)};
    FrameTaskRunner::Instance()->StartRoutine(SendRawRequest(std::move(call), std::move(events)));
    return unique;
}

Task<> HttpManager::SendRawRequest(Call call, ReplyEvents events) {
    // Gives the caller a frame to store the returned id before any event can arrive.
    co_await NextFrame();
    if (!co_await call.Perform()) co_return;

    HttpResult& reply = *call.reply;
    std::optional<HttpResponse> envelope;
    // Sanitized before parsing, so the text handed to `onSuccess` is valid UTF-8 as well.
    if (reply.IsSuccess()) envelope = ReadEnvelope(Utf::Sanitize(reply.body));
    if (!envelope) {
        if (reply.IsSuccess()) reply.error = "The reply is not a JSON envelope";
        // A reply of 404 gives `errno_` 404. No status at all, or a success whose body is not an
        // envelope, gives -1. Neither is 0, so the made-up envelope takes the error branch below.
        const bool hasErrorStatus = reply.status != 0 && !reply.IsSuccess();
        envelope = {.errno_ = hasErrorStatus ? reply.status : kNoStatus,
                    .error = call.FailureTextWithBody("SendRawRequest")};
        DebugManager::LogError(envelope->error);
    }

    // The envelope decides, not the HTTP status: a reply of 200 that carries `errno_` 7 goes to
    // `onError`.
    if (envelope->errno_ == 0) {
        events.onSuccess(envelope->text);
    } else {
        events.onError(envelope->errno_, envelope->error);
    }
    // Follows either event, and gets the made-up envelope when the request failed. A cancelled
    // request calls none of the three.
    events.onFullResponse(*envelope);
}

// `makeRoutine` is called before this returns, if at all, so the callers' lambdas may capture
// their locals by reference. The routines take their parameters by value and so can outlive those
// locals. With an empty address `onError` runs at once, before the caller has the id.
std::string HttpManager::StartDownload(std::string_view operation, const Call& call, const DownloadErrorEvent& onError,
                                       FunctionRef<Task<>()> makeRoutine) {
    if (call.request.url.empty()) {
        const std::string error = fmt::format("{}() error: url is empty!", operation);
        DebugManager::LogError(error);
        onError(error);
    } else {
        FrameTaskRunner::Instance()->StartRoutine(makeRoutine());
    }
    return call.unique;
}

std::string HttpManager::DownLoadFile(const std::string& url, FileEvent onSuccess, DownloadErrorEvent onError,
                                      HttpDownloadOptions options) {
    const Call call = MakeCall(url, std::move(options.onProgress), options.use.value_or(RequestUse::kFile));
    return StartDownload("DownLoadFile", call, onError, [&] {
        return DownloadFileIEnumerator(call, std::move(options.savePath), std::move(onSuccess), onError);
    });
}

std::string HttpManager::DownloadText(const std::string& url, TextEvent onSuccess, HttpDownloadOptions options,
                                      DownloadErrorEvent onFailure) {
    const Call call = MakeCall(url, std::move(options.onProgress), options.use.value_or(RequestUse::kConfigTable));
    // Copies `onSuccess`, which the next statement moves away, so these two must keep their order.
    const FileEvent onBytes = [onSuccess](const std::string& bytes) { onSuccess(true, CleanDownloadedText(bytes)); };
    const DownloadErrorEvent onError = [onSuccess = std::move(onSuccess),
                                        onFailure = std::move(onFailure)](const DownloadFailure& failure) {
        // A given `onFailure` takes the failure alone; without one, `onSuccess` gets false and the
        // error text in place of the content.
        if (onFailure) return onFailure(failure);
        onSuccess(false, failure.error);
    };
    return StartDownload("DownloadText", call, onError,
                         [&] { return DownloadFileIEnumerator(call, std::move(options.savePath), onBytes, onError); });
}

std::string HttpManager::DownloadImage(const std::string& url, ImageEvent onSuccess, DownloadErrorEvent onError,
                                       HttpDownloadOptions options) {
    // Resolved once, because both the body limit and the size to decode for follow from it.
    const RequestUse use = options.use.value_or(RequestUse::kScreenPicture);
    Call call = MakeCall(url, std::move(options.onProgress), use);
    call.tag = std::move(options.downloadUniqueTag);
    return StartDownload("DownloadImage", call, onError, [&] {
        return DownloadImageRequest(call, std::move(options.savePath), std::move(options.cacheDic),
                                    DrawnForUse(options.drawn, use), std::move(onSuccess), onError);
    });
}

std::string HttpManager::DownloadAudio(const std::string& url, AudioEvent onSuccess, DownloadErrorEvent onError,
                                       HttpDownloadOptions options) {
    const RequestUse use = options.use.value_or(RequestUse::kSong);
    const Call call = MakeCall(url, std::move(options.onProgress), use);
    return StartDownload("DownloadAudio", call, onError, [&] {
        return DownloadAudioIEnumerator(call, std::move(options.savePath), use.longestSound, std::move(onSuccess),
                                        onError);
    });
}

Task<> HttpManager::DownloadFileIEnumerator(Call call, std::string savePath, FileEvent onSuccess,
                                            DownloadErrorEvent onError) {
    if (!co_await call.Perform()) co_return;
    if (!call.reply->IsSuccess()) {
        const std::string error = call.FailureTextWithBody("DownloadFileIEnumerator");
        DebugManager::LogError(error);
        co_return onError({error, IsRefusal(*call.reply)});
    }
    // Written before the event, so that a callback given the bytes can already look for the file
    // at `savePath`.
    FilesExtension::WriteFile(savePath, call.reply->body);
    onSuccess(call.reply->body);
}

Task<> HttpManager::DownloadImageRequest(Call call, std::string savePath, TextureCache cacheDic, PictureSize drawn,
                                         ImageEvent onSuccess, DownloadErrorEvent onError) {
    if (!co_await call.Perform()) co_return;
    // Asked before decoding, which overwrites the reply when it fails. A file that arrived whole
    // but does not decode thus still counts as refused.
    const bool isRefused = IsRefusal(*call.reply);
    std::optional<Bitmap> picture =
        co_await DecodeBody<Bitmap>(call.reply, [drawn](std::string_view bytes) { return DecodeImage(bytes, drawn); });
    // The manager may be disposed while the pool decodes; then no file, cache entry or event
    // follows.
    if (call.IsDisposed()) co_return;
    if (!picture) {
        const std::string error = call.FailureTextWithBody("DownloadImageRequest");
        Log::Error(error);
        co_return onError({error, isRefused});
    }
    // The bytes as downloaded are saved, not the picture decoded for `drawn`, so the file does not
    // depend on where it was shown.
    FilesExtension::WriteFile(savePath, call.reply->body);
    const Ref<Texture> texture = NewDownloadedTexture(std::move(*picture));
    // Keyed by the address, so a later download of the same address replaces the texture cached
    // before.
    if (cacheDic) (*cacheDic)[call.request.url] = texture;
    RecordDownloadAsset(call.manager.Get(), call.request.url, texture);
    onSuccess(texture);
}

Task<> HttpManager::DownloadAudioIEnumerator(Call call, std::string savePath, Seconds longest, AudioEvent onSuccess,
                                             DownloadErrorEvent onError) {
    if (!co_await call.Perform()) co_return;
    const bool isRefused = IsRefusal(*call.reply);
    // `longest` is captured by value, since the decoding runs on the pool and not in this routine.
    std::optional<SoundData> sound = co_await DecodeBody<SoundData>(
        call.reply, [longest](std::string_view bytes) { return DecodeSound(bytes, longest); });
    if (call.IsDisposed()) co_return;

    const std::string& url = call.request.url;
    // Covers the callbacks too: an exception from `onError`, the file, the clip or `onSuccess` is
    // logged and ends here, without a further event to the caller.
    try {
        if (!sound) {
            const std::string error = call.FailureText("DownloadAudioIEnumerator");
            Log::Error(error);
            co_return onError({error, isRefused});
        }
        FilesExtension::WriteFile(savePath, call.reply->body);
        const Ref<AudioClip> clip = AudioClip::Create(url, std::move(*sound));
        RecordDownloadAsset(call.manager.Get(), url, clip);
        onSuccess(clip);
    } catch (...) {
        Log::Error("DownloadAudioIEnumerator Get AudioClip is error! url:" + LoggedAddress(url) + " " +
                   DebugManager::FailureText());
    }
}

}  // namespace KavriFramework
