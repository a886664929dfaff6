#pragma once

#include <boost/describe/enum.hpp>
#include <deque>

#include "framework/http/HttpCommon.h"
#include "framework/server/KavriCommonTool.h"
#include "framework/tree/TreeNode.h"

namespace KavriFramework {

/// The client of the app server's JSON API: through the host, or directly with the user's token and signed parameters.
/// Requests to one URL run one after the other, in order; questions asked in the background keep a line of their own
/// for each URL. Main thread only.
class KavriHttp : public TreeNode<KavriHttp> {
public:
    enum class ERequestType { Get = 0, Post = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(ERequestType, Get, Post)

    /// At most once. `text` is the envelope's "data" as JSON; on failure the host's error text, or empty when direct.
    using Completion =
        Delegate<void(bool success, const std::string& text, std::int64_t serverTimeMs, const std::any& unique)>;

    struct RequestData {
        ERequestType type = ERequestType::Get;
        std::string url;
        HttpTable headers;
        HttpParams paramDic;
        Completion onCompleteCallback;
        std::any unique;
        bool isBackground = false;
    };

    struct RequestSameUrls {
        /// The one under way, if any, is the first.
        std::deque<std::shared_ptr<RequestData>> requestDatas;
        bool isRequest = false;
    };

    static Ref<KavriHttp> Instance() { return RootManager<KavriHttp>(); }

    bool Init(const std::any& parameter) override;
    bool Ready() override;
    /// Drops waiting requests without a call; one under way still gets its answer.
    bool Dispose(bool isForceClearAll) override;

    void InitData(bool isbridge, std::string token, KavriEnv::KavriEnvType envType);

    /// An empty URL fails inside the call.
    void GetRequest(std::string url, Completion onCompleteCallback, HttpParams paramDic = {}, HttpTable headers = {},
                    std::any unique = {});
    void PostFormRequest(std::string url, HttpParams paramDic, Completion onCompleteCallback, HttpTable headers = {},
                         std::any unique = {});
    /// A GET that the module asks by itself rather than for a player's action. It waits only for other such questions
    /// to its URL, so that a request that a player is waiting for never queues behind it.
    void GetRequestInBackground(std::string url, Completion onCompleteCallback, HttpParams paramDic = {});

    /// On the environment's API host or, for `hostType` 0, its web host. A path without a leading slash is only logged.
    void GetRequestByKavriEnv(const std::string& apiPath, Completion onCompleteCallback, HttpParams paramDic = {},
                              HttpTable headers = {}, std::any unique = {}, int hostType = 1);

    static std::string GetUrlsTip(const RequestSameUrls* urls);

    bool IsBridge = true;
    std::string Token;
    KavriEnv::KavriEnvType KavriEnvType = KavriEnv::KavriEnvType::DEV;

private:
    using RequestPtr = std::shared_ptr<RequestData>;

    /// The line that the request waits in.
    static std::string QueueOf(const RequestData& request);
    void Enqueue(RequestData request);
    void ProcessRequestQueue();
    void Start(const RequestPtr& request);
    void SendThroughHost(const RequestPtr& request);
    void SendDirectly(const RequestPtr& request);
    HttpTable GetAllHeaders(const HttpTable& headers) const;
    /// The host and the path; both empty for a URL that cannot be parsed.
    std::pair<std::string, std::string> GetBridgeInfoByUrl(const std::string& url) const;
    void OnDirectSuccess(const RequestPtr& request, const std::string& body);
    void Complete(const RequestPtr& request, bool success, const std::string& text, std::int64_t serverTimeMs);
    void SetUrlIsRequest(const RequestPtr& request, bool isRequest);

    /// By URL; background questions under the URL with a mark that no URL begins with.
    OrderedMap<std::string, RequestSameUrls> urlToRequestListDic;
};

}  // namespace KavriFramework
