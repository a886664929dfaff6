/*
 * Builds the lobby's web requests and turns their replies into typed results. Requests made
 * through an instance go through SendRequest, which shares one header table and renews its token
 * each time. The static version request instead goes through the host app or straight to the
 * server with headers of its own, and both of its routes end in Complete. That keeps the handler's
 * view of success and failure the same whichever route was taken.
 */
#include "lobby/launch/HttpRequestHelper.h"

#include <fmt/format.h>

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/scheduling/ServerTime.h"
#include "framework/server/KavriCommonTool.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/config/ConfigTableManager.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/base/Device.h"
#include "platform/base/Runtime.h"
#include "platform/net/Url.h"

namespace AssetsLobbyCoreApp {
namespace {

using VersionHandler = HttpRequestHelper::VersionHandler;

constexpr const char* kTokenHeader = "authorize-token";
constexpr const char* kResourcePath = "/v2/api/kiln/resource";

struct ResourceVersions {
    std::string url;
    std::string version;
    std::string lobbyVersion;
};
BOOST_DESCRIBE_STRUCT(ResourceVersions, (), (url, version, lobbyVersion))

const char* PlatformName() {
    // The result is sent as the "os" parameter, and each platform other than Android and iOS
    // counts as "desktop".
    switch (Runtime::Options().platform) {
        case PlatformKind::Android: return "android";
        case PlatformKind::Ios: return "ios";
        default: return "desktop";
    }
}

/// `data` is the reply's data object; any other text is a failure.
void Complete(const VersionHandler& onComplete, std::string_view data) {
    const auto reply = TryFromJsonText<ResourceVersions>(data);
    // A reply that does not parse is replaced by a default one, so the handler is still called,
    // with success false and the three default texts.
    const ResourceVersions versions = reply.value_or(ResourceVersions());
    onComplete(reply.has_value(), versions.url, versions.version, versions.lobbyVersion);
}

// Hands host, path and parameters over separately and leaves the sending to the host app. The
// reply handler holds its own copy of onComplete, since the answer may come after this function
// has returned.
void AskThroughHost(const std::string& host, const HttpParams& parameters, const VersionHandler& onComplete) {
    AppBridge::RequestData request{.method = "GET", .path = kResourcePath, .host = host};
    for (const auto& [name, value] : parameters) request.parameters[name] = value.ToString();
    AppBridge::Instance()->HttpRequest(
        std::move(request), AppBridge::GenerateRequestUuid(),
        [onComplete](bool success, const std::string& /*id*/, const std::string& data, std::int64_t /*serverTime*/) {
            DebugManager::Log(fmt::format("result:{}  data:{}", ToLogText(success), Strings::Excerpt(data)));
            Complete(onComplete, success ? data : "");
        });
}

void AskDirectly(const std::string& host, HttpParams parameters, const VersionHandler& onComplete) {
    const LobbyAppManager& lobby = *LobbyAppManager::Instance();
    const std::int64_t now = ServerTime::Instance()->GetLocalUniversalTimestamp(false);
    // The query is built from the parameters together with the current timestamp and the
    // environment, so it has to be made anew for each request.
    const std::string query = KavriCommonTool::GetHttpGetParamStr(parameters, now, lobby.AppEnvType());
    // This function has no helper instance, so it cannot use the member table and lists its
    // headers here.
    const HttpTable headers{
        {kTokenHeader, lobby.UserToken()}, {"App-Version", "3.0.0"}, {"Cli-App-Lang", "zh-TW"}, {"Cli-Os", "web"}};
    HttpManager::Instance()->GetRequest(host + kResourcePath + "?" + query, headers,
                                        {.onFullResponse = [onComplete](const HttpResponse& reply) {
                                            // Only a reply with errno_ 0 has its data read; any
                                            // other code is reported as a failure.
                                            Complete(onComplete, reply.errno_ == 0 ? reply.data.text : "");
                                        }});
}

}  // namespace

std::string HttpRequestDefine::RequestUrl::FrontAddress() {
    return AssetsLobbyDefines::KavriUrl::HttpsAddress();
}

std::string HttpRequestDefine::RequestUrl::TarvoLogin_Get() {
    return FrontAddress() + "/api/game/tarvo/login";
}

bool HttpRequestHelper::Init(const std::any& parameter) {
    // The token is left blank here because SendRequest fills it in before each request; the other
    // entries stay as they are set here.
    headers = {{"cli-app-lang", "zh-CN"},   {kTokenHeader, ""},
               {"app-version", "0.1.0(a)"}, {"cli-os", Device::OperatingSystem()},
               {"cli-scene", "kiln"},       {"cli-scene-version", KILN_VERSION}};
    return TreeNode::Init(parameter);
}

void HttpRequestHelper::SendRequest(RequestMethod method, const std::string& url, std::optional<std::string> postData,
                                    HttpManager::SuccessEvent onSuccess, HttpManager::ErrorEvent onError,
                                    HttpManager::FullResponseEvent onHttpResponse) {
    // The user can change from launch to launch while this table lives on, so the token is read
    // again for each request. Without this, a new launch would send the previous user's token.
    headers[kTokenHeader] = LobbyAppManager::Instance()->UserToken();
    DebugManager::LogOrgange("■(" + EnumName(method) + ")发送请求:" + LoggedAddress(url));
    HttpManager& http = *GetHttpManager();
    HttpManager::RequestOptions options{
        .onSuccess = std::move(onSuccess), .onError = std::move(onError), .onFullResponse = std::move(onHttpResponse)};
    // Only Put and Post pass postData on. For None no branch matches, so nothing is sent and none
    // of the handlers is called.
    if (method == RequestMethod::Get) {
        http.GetRequest(url, headers, std::move(options));
    } else if (method == RequestMethod::Post) {
        http.PostRequest(url, std::move(postData), headers, std::move(options));
    } else if (method == RequestMethod::Put) {
        http.PutRequest(url, std::move(postData), headers, std::move(options));
    }
}

void HttpRequestHelper::GetTarvoLoginRequest(ReplyHandler<TarvoLoginResponse> callback) {
    const std::string url = HttpRequestDefine::RequestUrl::TarvoLogin_Get();
    DebugManager::LogYellow("RequestUrl.TarvoLogin_Get:" + LoggedAddress(url));
    // The explicit type selects the template overload, which parses the reply's data into
    // TarvoLoginResponse before calling back.
    SendRequest<TarvoLoginResponse>(RequestMethod::Get, url, std::nullopt, std::move(callback));
}

void HttpRequestHelper::GetGameAssetsVersionRequest(EnumGameCode gameCode, bool isBridge, VersionHandler onComplete) {
    HttpParams parameters{{"tag", EnumName(gameCode)}, {"os", PlatformName()}};
    const EGameAssetInfo* game = ConfigTableManager::Instance()->FindGame(gameCode);
    // The version is sent only when the game's row names one. On Android, a game without a row or
    // with an empty ResVersion asks with just its tag and os=android.
    if (game && !game->ResVersion.empty()) parameters["version"] = game->ResVersion;

    const std::string host = KavriEnv::GetKavriServerHost(LobbyAppManager::Instance()->AppEnvType());
    if (isBridge) {
        AskThroughHost(host, parameters, onComplete);
    } else {
        AskDirectly(host, std::move(parameters), onComplete);
    }
}

}  // namespace AssetsLobbyCoreApp
