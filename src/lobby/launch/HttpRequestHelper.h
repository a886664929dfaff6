#pragma once

#include <optional>
#include <string>

#include "framework/http/HttpManager.h"
#include "framework/tree/TreeNode.h"
#include "lobby/Namespaces.h"
#include "lobby/config/EnumGameCode.h"

namespace AssetsLobbyCoreApp {

namespace HttpRequestDefine::RequestUrl {

std::string FrontAddress();
std::string TarvoLogin_Get();

}  // namespace HttpRequestDefine::RequestUrl

/// The "data" of the room game's login reply.
struct TarvoLoginResponse : Response {
    struct ResourcesInfo {
        std::string version;
        std::string url;
        BOOST_DESCRIBE_CLASS(ResourcesInfo, (), (version, url), (), ())
    };
    struct TRTC {
        int sdkAppId = 0;
        std::string userSig;
        BOOST_DESCRIBE_CLASS(TRTC, (), (sdkAppId, userSig), (), ())
    };
    struct UserInfo {
        int userId = 0;
        std::string name;
        std::string portrait;
        int skinId = 0;
        int constellationId = 0;
        BOOST_DESCRIBE_CLASS(UserInfo, (), (userId, name, portrait, skinId, constellationId), (), ())
    };

    std::optional<ResourcesInfo> resources;
    TRTC trtc;
    UserInfo currentUser;
    std::string gatewayUrl;
    BOOST_DESCRIBE_CLASS(TarvoLoginResponse, (), (resources, trtc, currentUser, gatewayUrl), (), ())
};

struct QuilloLoginResponse : Response {
    std::string dataJson;
    BOOST_DESCRIBE_CLASS(QuilloLoginResponse, (), (dataJson), (), ())
};

/// The lobby's own requests to the app server, made as the current user. Main thread only.
class HttpRequestHelper final : public TreeNode<HttpRequestHelper> {
public:
    enum class RequestMethod { None, Get, Post, Put };
    BOOST_DESCRIBE_NESTED_ENUM(RequestMethod, None, Get, Post, Put)

    template <class T>
    using ReplyHandler = Delegate<void(const HttpBaseResponse<T>&)>;

    /// On failure the texts are empty.
    using VersionHandler = Delegate<void(bool success, const std::string& url, const std::string& version,
                                         const std::string& lobbyVersion)>;

    bool Init(const std::any& parameter) override;

    /// `postData` is JSON text.
    void SendRequest(RequestMethod method, const std::string& url, std::optional<std::string> postData,
                     HttpManager::SuccessEvent onSuccess, HttpManager::ErrorEvent onError,
                     HttpManager::FullResponseEvent onHttpResponse);

    /// The reply has no `data` when that is missing or of another shape.
    template <class T>
    void SendRequest(RequestMethod method, const std::string& url, std::optional<std::string> postData,
                     ReplyHandler<T> callback) {
        SendRequest(method, url, std::move(postData), {}, {}, [callback](const HttpResponse& reply) {
            callback({reply.errno_, reply.error, reply.serverTime, reply.text, TryFromJsonText<T>(reply.data.text)});
        });
    }

    void GetTarvoLoginRequest(ReplyHandler<TarvoLoginResponse> callback);

    /// Through the host, or else as a signed request of its own.
    static void GetGameAssetsVersionRequest(EnumGameCode gameCode, bool isBridge, VersionHandler onComplete);

private:
    HttpTable headers;
};

}  // namespace AssetsLobbyCoreApp
