/*
 * Runs single HTTP requests as frame-driven routines and reports their outcome through the
 * caller's callbacks. The request methods build a request from its use and start Fetch, or
 * FetchDecodedOnPool for pictures and sounds; both wait in Transfer until the exchange is over. A
 * typed body that can be decoded goes through HandOver, which runs the caller's typed action first
 * and Result last. The closing log line comes after the callbacks. The component keeps no request
 * state of its own: a routine holds its own copies of the callbacks and its own reply.
 */
#include "framework/http/HttpNetWorkRequest.h"

#include "framework/extensions/DebugManager.h"
#include "framework/http/PoolDecode.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Sprite.h"
#include "platform/net/HttpTransfer.h"
#include "platform/packages/Bundle.h"

namespace KavriFramework {
namespace {

// Separates an exchange that never completed (ConnectionError) from one that completed without
// success (ProtocolError). DataProcessingError does not come from here; callers choose it
// themselves when a body cannot be decoded or saved.
WebRequestResult ResultOf(const HttpResult& reply) {
    if (reply.ending != HttpEnding::Completed) return WebRequestResult::ConnectionError;
    return reply.IsSuccess() ? WebRequestResult::Success : WebRequestResult::ProtocolError;
}

/// What went wrong in `work`; empty when nothing did.
std::string FailureOf(FunctionRef<void()> work) {
    std::string message;
    Guard(work, [&](const Failure& failure) { message = failure.message; });
    return message;
}

}  // namespace

Task<HttpResult> HttpNetWorkRequest::Transfer(HttpRequest request, Delegate<void(float)> onProgress) {
    HttpTransfer transfer(std::move(request));
    // The wait comes before the test, so even a transfer that ends at once takes a frame. Progress
    // is also reported before the test, so the last fraction reaches the caller ahead of the
    // result.
    do {
        co_await NextFrame();
        // Guarded on its own, so that a throwing progress callback does not end the loop and lose
        // the reply.
        Guard("DownloadProgress()", [&] { onProgress(transfer.DownloadFraction()); });
    } while (!transfer.IsDone());

    if (onProgress) Resources::UnloadUnusedAssets();
    co_return std::move(transfer.Result());
}

// The parameters are values because the routine outlives the method that started it; references to
// that method's locals would dangle after the first wait.
Task<> HttpNetWorkRequest::Fetch(HttpRequest request, Delegate<void(float)> onProgress, Deliver deliver) {
    const HttpResult reply = co_await Transfer(std::move(request), std::move(onProgress));
    Guard("HttpNetWorkRequest", [&] { deliver(reply); });
    Dispose(reply);
}

Task<> HttpNetWorkRequest::FetchDecodedOnPool(HttpRequest request, BaseResponseEvent event, PoolDecode decode) {
    // The reply is shared because the pool reads its body while this routine is suspended.
    const auto reply = std::make_shared<HttpResult>(co_await Transfer(std::move(request), event.DownloadProgress));
    if (!reply->IsSuccess()) {
        Guard("HttpNetWorkRequest", [&] { event.Result(ResultOf(*reply), reply->error, reply->status); });
        co_return Dispose(*reply);
    }
    // The pointer given to the pool points at the body but shares ownership of the whole reply.
    // The body therefore lives as long as the pool needs it, even if this routine is stopped
    // meanwhile, and is not copied.
    Decoded<Decode> decoded =
        co_await DecodeOnPool<Decode>(std::shared_ptr<const std::string>(reply, &reply->body), std::move(decode));
    Guard("HttpNetWorkRequest", [&] {
        // No value means that the pool part threw: the typed action is skipped and its message
        // goes to Result.
        if (!decoded.value) return event.Result(WebRequestResult::DataProcessingError, decoded.error, reply->status);
        HandOver(*reply, *decoded.value, event.Result);
    });
    Dispose(*reply);
}

// Main-thread end of a typed request: decode makes the product, then the returned call passes it
// to the caller. Only decode runs inside FailureOf, so an exception from the caller's own action
// is not reported as a damaged body; it leaves this method and skips onResult.
void HttpNetWorkRequest::HandOver(const HttpResult& reply, const Decode& decode, const ResultEvent& onResult) {
    Action handOver;
    const std::string error = FailureOf([&] { handOver = decode(reply.body); });
    handOver();
    // Success is judged by whether decode returned a call, not by the error text being empty.
    onResult(handOver ? WebRequestResult::Success : WebRequestResult::DataProcessingError, error, reply.status);
}

void HttpNetWorkRequest::Dispose(const HttpResult& request) {
    if (request.IsSuccess()) {
        DebugManager::LogYellow(fmt::format("({})Post API request succeeded:{}", request.status,
                                            Utf::Sanitize(Strings::Excerpt(request.body))));
    } else {
        DebugManager::LogRed(fmt::format("({})Post API request failed: {}  Message:{}", request.status,
                                         EnumName(ResultOf(request)), Strings::Excerpt(request.error)));
    }
}

void HttpNetWorkRequest::Post(const std::string& url, std::string data, const HttpResponseTextEvent& responseEvent) {
    HttpRequest request = RequestUse::kServerReply.Request(url, "POST");
    request.SetJsonBody(std::move(data));
    StartRoutine(Fetch(std::move(request), responseEvent.DownloadProgress,
                       [onResult = responseEvent.Result](const HttpResult& reply) {
                           if (!onResult) return Log::Error("response.Result is Null!");
                           // The text is the reply's body even when the request failed, so callers
                           // must look at the result before reading it.
                           onResult(ResultOf(reply), Utf::Sanitize(reply.body), reply.status);
                       }));
}

void HttpNetWorkRequest::DownloadText(const std::string& url, const HttpResponseTextEvent& action,
                                      const std::string& method) {
    StartRoutine(Fetch(RequestUse::kConfigTable.Request(url, method), action.DownloadProgress,
                       [onResult = action.Result](const HttpResult& reply) {
                           onResult(ResultOf(reply), Utf::Sanitize(reply.body), reply.status);
                       }));
}

void HttpNetWorkRequest::DownloadFile(const std::string& url, const std::string& savePath,
                                      const HttpResponseFileEvent& action, const std::string& /*method*/) {
    // Without a path there is nothing to report: deliver is empty, and of the caller's callbacks
    // only progress is used.
    if (savePath.empty()) {
        StartRoutine(Fetch(RequestUse::kFile.Request(url), action.DownloadProgress, {}));
        return;
    }
    // The folder is made before anything is requested, so an unusable path costs no download. In
    // that case failedCreateFile is the only callback. A bare file name has an empty folder and
    // skips this step.
    const std::string folder = GetDirectoryName(savePath);
    if (!folder.empty() && !FailureOf([&] { Files::MakeFolders(folder); }).empty()) {
        Log::Error("目标路径文件夹不存在:" + savePath);
        return action.failedCreateFile();
    }
    StartRoutine(Fetch(RequestUse::kFile.Request(url), action.DownloadProgress,
                       [savePath, onResult = action.Result](const HttpResult& reply) {
                           // The file is written only for a successful reply, which leaves an
                           // existing file alone when the download fails. A failed request and a
                           // failed write then take the same path below: DataProcessingError with
                           // an empty text, and the reason in the log.
                           const std::string error =
                               reply.IsSuccess() ? FailureOf([&] { SaveBytes(savePath, reply.body); }) : reply.error;
                           if (reply.IsSuccess() && error.empty())
                               return onResult(WebRequestResult::Success, savePath, reply.status);
                           Log::Error("下载错误:" + Strings::Excerpt(error));
                           onResult(WebRequestResult::DataProcessingError, "", reply.status);
                       }));
}

void HttpNetWorkRequest::DownloadFile(const std::string&, const std::string&, const Delegate<void(float)>&) {
    throw std::logic_error("DownloadFile() by an address part is not implemented");
}

// The event arrives as its base, so the typed action must already be captured in decode by the
// calling method. Here decode runs on the main thread, inside deliver.
void HttpNetWorkRequest::FetchDecoded(const std::string& url, const std::string& method, const BaseResponseEvent& event,
                                      const RequestUse& use, Decode decode) {
    auto deliver = [decode = std::move(decode), onResult = event.Result](const HttpResult& reply) {
        if (!reply.IsSuccess()) return onResult(ResultOf(reply), reply.error, reply.status);
        HandOver(reply, decode, onResult);
    };
    StartRoutine(Fetch(use.Request(url, method), event.DownloadProgress, std::move(deliver)));
}

void HttpNetWorkRequest::DownloadData(const std::string& url, const HttpResponseDataEvent& action,
                                      const std::string& method) {
    // The returned call refers to the body without copying it. That holds because HandOver runs it
    // at once, while the reply still exists; it must not be stored.
    FetchDecoded(
        url, method, action, RequestUse::kServerReply,
        [onData = action.action](const std::string& body) -> Action { return [onData, &body] { onData(body); }; });
}

void HttpNetWorkRequest::DownaloadSprite(const std::string& url, const std::string& savePath,
                                         const HttpResponseSpriteEvent& action, const std::string& method,
                                         PictureSize drawn, const RequestUse& use) {
    // Works in three stages: the pool decodes the pixels, the main thread saves the file and makes
    // the texture, and the last call hands the sprite over. The drawn size is settled now, since
    // the reference to use may not outlast this call.
    const auto decode = [savePath, drawn = DrawnForUse(drawn, use),
                         onSprite = action.action](std::string_view body) -> Decode {
        // Shared so that the copyable callbacks can carry the bitmap between threads. Its pixels
        // are moved out below, so the inner call can be run only once.
        auto picture = std::make_shared<Bitmap>(DecodeImage(body, drawn));
        return [savePath, onSprite, picture](const std::string& bytes) -> Action {
            // Saving comes first and may throw; the request then ends as DataProcessingError and
            // no sprite is handed over.
            if (!savePath.empty()) SaveBytes(savePath, bytes);
            return [onSprite, sprite = Sprite::Of(NewDownloadedTexture(std::move(*picture)), Vec2(0), 1), &bytes] {
                onSprite(sprite, bytes);
            };
        };
    };
    StartRoutine(FetchDecodedOnPool(use.Request(url, method), action, decode));
}

void HttpNetWorkRequest::DownaloadAssetBundle(const std::string& url, const HttpResponseAssetBundleEvent& action,
                                              const std::string& method) {
    // The bundle is built while decode runs, not when the returned call does, so a body that is no
    // valid bundle is reported as DataProcessingError if the constructor throws.
    FetchDecoded(url, method, action, RequestUse::kFile, [onBundle = action.action](const std::string& body) -> Action {
        return [onBundle, bundle = std::make_shared<Bundle>(body)] { onBundle(bundle); };
    });
}

void HttpNetWorkRequest::DownloadAudioClip(const std::string& url, const HttpResponseAudioClipEvent& action,
                                           AudioType /*audioType*/, const RequestUse& use) {
    // The length limit is copied out of use because decoding happens long after this call has
    // returned. As with sprites, the pool decodes and the clip is created on the main thread,
    // which empties the shared sound data.
    const auto decode = [url, longest = use.longestSound, onClip = action.action](std::string_view body) -> Decode {
        auto sound = std::make_shared<SoundData>(DecodeSound(body, longest));
        return [onClip, url, sound](const std::string&) -> Action {
            return [onClip, clip = AudioClip::Create(url, std::move(*sound))] { onClip(clip); };
        };
    };
    StartRoutine(FetchDecodedOnPool(use.Request(url), action, decode));
}

void HttpNetWorkRequest::SaveBytes(const std::string& path, std::string_view bytes) {
    Files::Write(path, bytes);
}

// "a/b/c.png" gives "a/b". Both "c.png" and "/c.png" give an empty text, which DownloadFile takes
// as no folder to make.
std::string HttpNetWorkRequest::GetDirectoryName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace KavriFramework
