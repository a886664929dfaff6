#pragma once

#include <boost/describe/enum.hpp>
#include <deque>
#include <set>

#include "framework/http/HttpCommon.h"
#include "framework/http/INetworkConnectMsg.h"
#include "framework/http/INetworkTimeout.h"
#include "framework/tree/TreeNode.h"

namespace Kiln {
class Texture;
struct HttpResult;
}  // namespace Kiln

namespace KavriFramework {

template <class T>
struct Decoded;

/// How a download of `QueuedHttpManager` is made: name only what differs from these.
struct QueuedDownloadOptions {
    /// Receives the body, and is replaced only when the download succeeds.
    std::string savePath;
    /// `DownloadFile` only: the headers, and the query parameters added to the address.
    HttpTable headerDic;
    HttpTable paramDic;
    HttpProgressEvent progressEvent;
    /// Comes back with the finish callback.
    std::any withObj;
    /// `DownloadImage` only: the size the picture is drawn at, which it is decoded no larger than.
    PictureSize drawn;
    /// What the download is for, which gives its body limit and its time-outs; by default a config table for
    /// `DownloadText`, any file for `DownloadFile` and a picture of a list for `DownloadImage`.
    std::optional<RequestUse> use;
};

/// An HTTP client with a queue in front. A starting call gives the request's id, and the finish callback later brings
/// `withObj` back; for an empty URL the callback fails inside the call and the id is empty. A cancelled request, and
/// any at a dispose, ends without a callback. Main thread only.
class QueuedHttpManager : public TreeNode<QueuedHttpManager>, public INetworkConnectMsg, public INetworkTimeout {
public:
    enum class RequestType { Get = 0, PostForm, DownloadFile, DownloadText, DownloadImage };
    BOOST_DESCRIBE_NESTED_ENUM(RequestType, Get, PostForm, DownloadFile, DownloadText, DownloadImage)

    /// On failure the text is the error.
    using TextEvent = Delegate<void(bool isSuccess, const std::string& text, const std::any& withObj)>;
    using FileEvent =
        Delegate<void(bool isSuccess, const std::string& bytes, const std::string& error, const std::any& withObj)>;
    /// On failure `error` also tells whether the picture itself was refused (`IsRefusal`), which asking again would
    /// only meet again.
    using ImageEvent = Delegate<void(bool isSuccess, const Ref<Texture>& texture, const DownloadFailure& error,
                                     const std::any& withObj)>;

    static Ref<QueuedHttpManager> Instance() { return RootManager<QueuedHttpManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    std::string Get(const std::string& url, TextEvent finishEvent, HttpTable headerDic = {}, HttpTable paramDic = {},
                    HttpProgressEvent progressEvent = {}, std::any withObj = {}, bool isCheckTimeout = true);
    /// As multipart form data.
    std::string PostForm(const std::string& url, TextEvent finishEvent, HttpTable headerDic = {},
                         HttpTable paramDic = {}, HttpProgressEvent progressEvent = {}, std::any withObj = {},
                         bool isCheckTimeout = true);

    // Each download is for a use (`RequestUse`), which gives its body limit and its time-outs: a text is a config
    // table, a file any file, and a picture by default one of a list, which is what the queue serves. The body goes to
    // `savePath`, if given, only on success. The requests above are for `RequestUse::kServerReply`, and with
    // `isCheckTimeout` take 8 s at most.
    std::string DownloadText(const std::string& url, TextEvent finishEvent, QueuedDownloadOptions options = {});
    std::string DownloadFile(const std::string& url, FileEvent finishEvent, QueuedDownloadOptions options = {});
    /// The picture is decoded no larger than `drawn` needs (`DecodeImage`), or an unknown one for its use
    /// (`DrawnForUse`).
    std::string DownloadImage(const std::string& url, ImageEvent finishEvent, QueuedDownloadOptions options = {});

    /// Moves waiting requests to the front.
    void ProcessingFirstByUnique(const std::vector<std::string>& uniqueList);
    void ProcessingFirstByUrl(const std::vector<std::string>& urlList);

    void CancelRequest(const std::string& unique);
    void CancelRequest(const std::vector<std::string>& uniqueList);

    /// How many run at once; 0 lifts the limit.
    int maxRequestCount = 20;
    /// Whether the environment is the release one, as the lobby sets it at each launch. Certificates are validated
    /// whatever this says.
    bool isVerifyCertificate = true;

private:
    struct Record;
    using RecordPtr = std::shared_ptr<Record>;

    std::string CreateRecord(Record record);
    void OnFrame();
    void ProcessWaitList();
    void RequestRecord(const RecordPtr& record);
    void SetCertificationValidator(const std::string& url);
    void OnRequestFinished(const RecordPtr& record, HttpResult& response);
    /// A picture is decoded on the pool; a request cancelled or disposed of meanwhile ends without a callback.
    void OnPictureDecoded(const RecordPtr& record, HttpResult& response, Decoded<Bitmap>& picture);
    /// `isUndecodable`: the picture arrived whole and does not decode, a refusal of it as `IsRefusal` gives others.
    void ProcessRecordFinish(const RecordPtr& record, const HttpResult& response, const Ref<Texture>& texture,
                             bool isUndecodable = false);
    void Abort(Record& record);

    std::deque<RecordPtr> waitList;
    std::vector<RecordPtr> requestList;
    std::set<std::string> knownHosts;
};

}  // namespace KavriFramework
