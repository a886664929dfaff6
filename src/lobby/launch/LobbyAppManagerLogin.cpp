/*
 * Fetches what a game needs to start and passes it to one stored callback. RequestGameLoginInfo
 * picks the request by game code: a login for one game, a resource version lookup for others. Both
 * kinds of reply are turned into a DB_GameLoginInfo, and failures meet in FailLogin, which also
 * takes the GameManager back to its earlier state.
 */
#include <fmt/format.h>

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/HttpRequestHelper.h"
#include "platform/net/Url.h"

// Replies are owned by the launch's scope rather than by the manager, which outlives every launch.

namespace AssetsLobbyCoreApp {

Ref<HttpRequestHelper> LobbyAppManager::GetHttpRequestHelper() {
    return ITreeNodeExtend::FindDirectChild<HttpRequestHelper>(this, true);
}

void LobbyAppManager::RequestGameLoginInfo(LoginCallback callback) {
    // There is a single slot, so a new request replaces the callback of an earlier one.
    onDbGameLoginInfoCallBack = std::move(callback);
    const EnumGameCode game = RuntimeGameCode();
    if (game == EnumGameCode::TarvoMatch) {
        GetHttpRequestHelper()->GetTarvoLoginRequest(
            {launch, [this](const auto& reply) { OnGameLoginResponse(reply); }});
    } else if (game == EnumGameCode::Zambo && IsBridge) {
        RequestIsRoomAdmin({launch, [this](bool isAdmin) {
                                // The admin answer is stored before the versions are asked for, so
                                // IsRoomAdmin is already set when the login callback runs.
                                IsRoomAdmin = isAdmin;
                                RequestAssetsVersion();
                            }});
    } else if (game == EnumGameCode::Zambo || game == EnumGameCode::Quillon) {
        RequestAssetsVersion();
    } else if (game == EnumGameCode::None || game == EnumGameCode::Orvik) {
        DebugManager::LogError(EnumName(game) + "无登录接口");
    }
}

void LobbyAppManager::RequestIsRoomAdmin(Delegate<void(bool)> callback) {
    AppBridge::Instance()->GetIsRoomAdmin(
        [callback = std::move(callback)](bool success, bool isAdmin, const std::string&) {
            // The host's answer counts only if the call itself succeeded; a failed call gives
            // false whatever isAdmin holds.
            callback(success && isAdmin);
        });
}

void LobbyAppManager::RequestAssetsVersion() {
    // The lambda passes the four reply values on unchanged, and binding it to the launch drops a
    // reply that arrives after the launch has ended.
    HttpRequestHelper::GetGameAssetsVersionRequest(
        RuntimeGameCode(), IsBridge, {launch, [this](const auto&... reply) { OnAssetsVersionResponse(reply...); }});
}

void LobbyAppManager::OnGameLoginResponse(const HttpBaseResponse<TarvoLoginResponse>& reply) {
    DebugManager::LogOrgange("□(Login Response)" + Strings::Excerpt(reply.ToErrorString()));
    // Both data and resources are optional and are dereferenced below, so a reply lacking either
    // is a failure even when the request succeeded.
    if (!reply.IsSucceed() || !reply.data || !reply.data->resources) {
        return FailLogin(fmt::format("登录失败,网络错误或账号不存在:{}", reply.errno_));
    }
    // The reply names no lobby version, so the one that this build was made with stands in.
    const EGameAssetInfo* lobby = GetLobbyInfoConfig();
    onDbGameLoginInfoCallBack(DB_GameLoginInfo{.GameCode = RuntimeGameCode(),
                                               .AssetsCDNUrl = reply.data->resources->url,
                                               .AssetsVersion = reply.data->resources->version,
                                               .LoginDataStr = reply.strData,
                                               .LobbyVersion = lobby ? lobby->ResVersion : "",
                                               .GatWayUrl = reply.data->gatewayUrl});
}

void LobbyAppManager::OnAssetsVersionResponse(bool success, const std::string& url, const std::string& version,
                                              const std::string& lobbyVersion) {
    if (!success)
        return FailLogin("请求资源版本号失败或网络错误 cdnUrl:" + Kiln::LoggedAddress(url) +
                         " version:" + Strings::Excerpt(version));
    DebugManager::LogOrgange("□(AssetsVersion Response)" + Strings::Excerpt(version));
    // This reply carries no login data or gateway address, so those fields keep their defaults.
    onDbGameLoginInfoCallBack(DB_GameLoginInfo{
        .GameCode = RuntimeGameCode(), .AssetsCDNUrl = url, .AssetsVersion = version, .LobbyVersion = lobbyVersion});
}

void LobbyAppManager::FailLogin(const std::string& errorLine) {
    // The callback hears of the failure first, while the GameManager is still in the state that
    // the request was made for.
    onDbGameLoginInfoCallBack(std::nullopt);
    DebugManager::LogError(errorLine);
    GameManager::Instance()->ChangeToBeforeState();
}

}  // namespace AssetsLobbyCoreApp
