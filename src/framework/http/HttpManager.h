#pragma once

#include <unordered_map>

#include "framework/http/HttpCommon.h"
#include "framework/http/HttpResponse.h"
#include "framework/http/INetworkConnectMsg.h"
#include "framework/http/INetworkTimeout.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/net/HttpMessage.h"

namespace Kiln {
class AudioClip;
class Texture;
}  // namespace Kiln

namespace KavriFramework {

/// A certificate check that accepts exactly what the standard validation accepts.
class WebRequestCertificate {
public:
    /// `certificateData` is one certificate in DER form.
    bool ValidateCertificate(std::string_view certificateData) const;
};

/// Downloaded pictures by URL. It is shared so that a download may outlast the cache's owner.
using DownloadedTextures = std::shared_ptr<std::unordered_map<std::string, Ref<Kiln::Texture>>>;

/// How a download of `HttpManager` is made: name only what differs from these.
struct HttpDownloadOptions {
    HttpProgressEvent onProgress;
    /// Receives the body, and is replaced only when the download succeeds.
    std::string savePath;
    /// What the download is for, which gives its body limit and its time-outs; by default any file for
    /// `DownLoadFile`, a config table for `DownloadText`, a picture drawn up to the whole screen for `DownloadImage`
    /// and a song for `DownloadAudio`.
    std::optional<RequestUse> use;
    /// `DownloadImage` only: the size the picture is drawn at, which it is decoded no larger than.
    PictureSize drawn;
    /// `DownloadImage` only: the place that the picture is for, whose newest download alone answers.
    DownloadTag downloadUniqueTag;
    /// `DownloadImage` only: where the texture is kept under its URL, if anywhere.
    DownloadedTextures cacheDic;
    /// `DownloadAudio` only: what the caller expects; the decoder goes by the content.
    AudioType audioType = AudioType::MPEG;
};

/// What an app-server request of `HttpManager` hears and how long it may take: name only what differs from these.
struct HttpRequestOptions {
    using SuccessEvent = Delegate<void(const std::string& body)>;
    /// `code` is the envelope's errno, the HTTP status, or -1.
    using ErrorEvent = Delegate<void(int code, const std::string& error)>;
    /// Follows the success or error callback.
    using FullResponseEvent = Delegate<void(const HttpResponse&)>;

    SuccessEvent onSuccess;
    ErrorEvent onError;
    FullResponseEvent onFullResponse;
    /// `GetRequest` only.
    HttpProgressEvent onProgress;
    bool isCheckTimeout = true;
};

/// The frame-driven HTTP client: app-server requests, whose replies are envelopes, and downloads. Every starting call
/// gives the request's id. A request fails when no byte has moved for 8 s, and when it has taken more than 8 s with
/// `isCheckTimeout` or, without it, more than its use allows (`RequestUse::timeout`). One that is cancelled, superseded
/// or outlived by a dispose ends without a callback. Main thread only.
class HttpManager : public TreeNodeMono, public INetworkConnectMsg, public INetworkTimeout {
public:
    using RequestOptions = HttpRequestOptions;
    using SuccessEvent = RequestOptions::SuccessEvent;
    using ErrorEvent = RequestOptions::ErrorEvent;
    using FullResponseEvent = RequestOptions::FullResponseEvent;
    using FileEvent = Delegate<void(const std::string& bytes)>;
    /// On failure the text is the error.
    using TextEvent = Delegate<void(bool ok, const std::string& text)>;
    using ImageEvent = Delegate<void(const Ref<Texture>&)>;
    using AudioEvent = Delegate<void(const Ref<AudioClip>&)>;
    using DownloadErrorEvent = Delegate<void(const DownloadFailure& error)>;
    using TextureCache = DownloadedTextures;

    static Ref<HttpManager> Instance() { return RootManager<HttpManager>(); }

    bool Init(const std::any& parameter) override;
    bool Ready() override;
    /// Cancels every request, also those made afterwards, until `InitSelf`.
    bool Dispose(bool isForceClearAll) override;
    void InitSelf();

    std::string GetRequest(const std::string& url, const HttpTable& headers = {}, RequestOptions options = {});
    /// `postData` is JSON text; without it there is neither a body nor a content type.
    std::string PostRequest(const std::string& url, std::optional<std::string> postData, const HttpTable& headers = {},
                            RequestOptions options = {});
    std::string PostFormRequest(const std::string& url, const HttpTable& formDic, const HttpTable& headers = {},
                                RequestOptions options = {});
    std::string PutRequest(const std::string& url, std::optional<std::string> postData, const HttpTable& headers = {},
                           RequestOptions options = {});

    // An empty URL fails inside the call. The body goes to `savePath`, if given, only on success. Each download is
    // for a use (`RequestUse`), which gives its body limit and its time-outs; it fails as the network does when no
    // byte has moved for 8 s or when the whole exchange takes longer than its use allows. Bytes that do not decode as a
    // picture or a sound are a failure, and so is a body over the limit: either refuses the file itself
    // (`DownloadFailure::isRefused`), as does an address or a redirect's target that is never fetched. The requests
    // above are for `RequestUse::kServerReply`.
    std::string DownLoadFile(const std::string& url, FileEvent onSuccess, DownloadErrorEvent onError = {},
                             HttpDownloadOptions options = {});
    /// `onFailure`, if given, hears a failure in place of `onSuccess`, with whether the text was refused.
    std::string DownloadText(const std::string& url, TextEvent onSuccess, HttpDownloadOptions options = {},
                             DownloadErrorEvent onFailure = {});
    /// The picture is decoded no larger than `drawn` needs (`DecodeImage`), or an unknown one for its use
    /// (`DrawnForUse`).
    std::string DownloadImage(const std::string& url, ImageEvent onSuccess, DownloadErrorEvent onError = {},
                              HttpDownloadOptions options = {});
    /// A sound longer than its use allows fails as a damaged file does (`DecodeSound`).
    std::string DownloadAudio(const std::string& url, AudioEvent onSuccess, DownloadErrorEvent onError = {},
                              HttpDownloadOptions options = {});

    /// Too late for a request whose reply has been seen already.
    void CancelRequest(const std::string& unique);

    /// The hook for every request's certificate handling. It attaches nothing: the standard validation applies in
    /// every environment.
    static void SetCertificate(HttpRequest& /*request*/, bool /*isRelease*/) {}

    bool IsRelease = true;

private:
    class Call;
    struct ReplyEvents;

    /// A call with a new id.
    Call MakeCall(const std::string& url, HttpProgressEvent onProgress,
                  const RequestUse& use = RequestUse::kServerReply);
    std::string StartRawRequest(Call call, const HttpTable& headers, RequestOptions options);
    std::string StartDownload(std::string_view operation, const Call& call, const DownloadErrorEvent& onError,
                              FunctionRef<Task<>()> makeRoutine);

    static Task<> SendRawRequest(Call call, ReplyEvents events);
    static Task<> DownloadFileIEnumerator(Call call, std::string savePath, FileEvent onSuccess,
                                          DownloadErrorEvent onError);
    static Task<> DownloadImageRequest(Call call, std::string savePath, TextureCache cacheDic, PictureSize drawn,
                                       ImageEvent onSuccess, DownloadErrorEvent onError);
    static Task<> DownloadAudioIEnumerator(Call call, std::string savePath, Seconds longest, AudioEvent onSuccess,
                                           DownloadErrorEvent onError);

    bool IsCancelByUnique(const std::string& unique, const std::string& url);

    bool isCancel = false;
    /// Lets a request see a dispose even when `isCancel` was set and cleared between two of its checks.
    int disposeCount = 0;
    std::vector<std::string> cancelUniqueList;
    NewestDownloads downloadUniqueTagToHttpUniqueDic;
};

}  // namespace KavriFramework
