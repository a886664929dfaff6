#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/http/HttpCommon.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
class AudioClip;
class Bundle;
class Sprite;
struct HttpRequest;
struct HttpResult;
}  // namespace Kiln

namespace KavriFramework {

enum class WebRequestResult { InProgress = 0, Success, ConnectionError, ProtocolError, DataProcessingError };
BOOST_DESCRIBE_ENUM(WebRequestResult, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)

/// One-off web requests for any screen, outside the object tree and its bookkeeping. They stop with the component.
/// Each is for a use (`RequestUse`), which gives its body limit and its time-outs: a post and data are a server's
/// reply, a text a config table, a file or a bundle any file, a sprite by default a picture drawn up to the whole
/// screen and a sound a song. A time-out is a connection error. A typed `action` runs only on success; `Result`
/// follows it in every case.
class HttpNetWorkRequest : public Component {
public:
    struct BaseResponseEvent {
        void Dispose() { DownloadProgress = nullptr; }

        /// Each frame, from 0 to 1.
        Delegate<void(float)> DownloadProgress;
        /// The text is the body of a text request, the path of a saved file, and otherwise what went wrong, if
        /// anything.
        Delegate<void(WebRequestResult result, const std::string& text, std::int64_t responseCode)> Result;
    };
    struct HttpResponseTextEvent : BaseResponseEvent {};
    struct HttpResponseDataEvent : BaseResponseEvent {
        Delegate<void(const std::string& bytes)> action;
    };
    struct HttpResponseFileEvent : BaseResponseEvent {
        /// For the caller's own use.
        Delegate<void(const std::string&)> successResult;
        Action failedCreateFile;
    };
    struct HttpResponseSpriteEvent : BaseResponseEvent {
        Delegate<void(const Ref<Sprite>&, const std::string& bytes)> action;
    };
    struct HttpResponseAssetBundleEvent : BaseResponseEvent {
        Delegate<void(const std::shared_ptr<Bundle>&)> action;
    };
    struct HttpResponseAudioClipEvent : BaseResponseEvent {
        Delegate<void(const Ref<AudioClip>&)> action;
    };

    struct RequestSpriteCache {
        void Dispose() { *this = {}; }

        std::string Name;
        std::string URL;
        Ref<Kiln::Sprite> Sprite;
    };

    void Post(const std::string& url, std::string data, const HttpResponseTextEvent& responseEvent);
    void DownloadText(const std::string& url, const HttpResponseTextEvent& action, const std::string& method = "GET");
    void DownloadData(const std::string& url, const HttpResponseDataEvent& action, const std::string& method = "GET");
    /// Always a GET. The file is replaced only on success. Without a save path it only fetches and logs.
    void DownloadFile(const std::string& url, const std::string& savePath, const HttpResponseFileEvent& action,
                      const std::string& method = "GET");
    /// Not supported: throws `std::logic_error`.
    [[noreturn]] void DownloadFile(const std::string& addressPart, const std::string& savePath,
                                   const Delegate<void(float)>& onDownLoadEvent);
    /// The picture is decoded on the pool, no larger than `drawn` needs (`DecodeImage`), or an unknown one for its
    /// use (`DrawnForUse`); a picture of a list is `RequestUse::kListPicture`.
    void DownaloadSprite(const std::string& url, const std::string& savePath, const HttpResponseSpriteEvent& action,
                         const std::string& method = "GET", PictureSize drawn = {},
                         const RequestUse& use = RequestUse::kScreenPicture);
    void DownaloadAssetBundle(const std::string& url, const HttpResponseAssetBundleEvent& action,
                              const std::string& method = "GET");
    /// A sound longer than its use allows fails as a damaged file does (`DecodeSound`).
    void DownloadAudioClip(const std::string& url, const HttpResponseAudioClipEvent& action,
                           AudioType audioType = AudioType::MPEG, const RequestUse& use = RequestUse::kSong);

    /// Replaces the file whole, making its folder. Throws when it cannot.
    static void SaveBytes(const std::string& path, std::string_view bytes);
    /// The path up to its last slash.
    static std::string GetDirectoryName(const std::string& path);

private:
    using Deliver = Delegate<void(const HttpResult&)>;
    /// Makes something of a successful reply's body, throwing when it cannot, and gives the call that hands it over.
    using Decode = Delegate<Action(const std::string& body)>;
    /// For pictures and sounds: the part of `Decode` that takes time runs on the pool, throwing when it cannot, and
    /// gives the rest, which runs on the main thread.
    using PoolDecode = std::function<Decode(std::string_view body)>;
    using ResultEvent = decltype(BaseResponseEvent::Result);

    static Task<HttpResult> Transfer(HttpRequest request, Delegate<void(float)> onProgress);
    static Task<> Fetch(HttpRequest request, Delegate<void(float)> onProgress, Deliver deliver);
    /// Pictures and sounds: `decode` runs on the pool, and the call it gives runs on the main thread.
    static Task<> FetchDecodedOnPool(HttpRequest request, BaseResponseEvent event, PoolDecode decode);
    void FetchDecoded(const std::string& url, const std::string& method, const BaseResponseEvent& event,
                      const RequestUse& use, Decode decode);
    static void HandOver(const HttpResult& reply, const Decode& decode, const ResultEvent& onResult);
    /// The closing step of every request: logs how it went.
    static void Dispose(const HttpResult& request);
};

}  // namespace KavriFramework
