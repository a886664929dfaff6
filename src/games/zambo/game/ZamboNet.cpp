/*
 * Sends the game's HTTP requests through the host and keeps one realtime client that feeds a
 * single channel's texts to the caller. `ConnectServer` builds the client and its listener; the
 * connect report then leads to `Subscribe`, whose listener passes the channel's messages on.
 * `WsState` decides whether a call to connect or disconnect does anything. The client's callbacks
 * hang on the `connection` scope, so `DropClient` can silence an old client before letting go of
 * it.
 */
#include "games/zambo/game/ZamboNet.h"

#include "framework/bridge/AppBridge.h"
#include "framework/http/HttpTaskManager.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/game/ZamboTracker.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/Url.h"
#include "realtime/Client.h"

namespace Zambo {
namespace {

constexpr const char* kInvestPath = "/api/poker/three/invest";
constexpr const char* kIncreasePath = "/api/poker/three/invest/increase";

std::string HostUrl() {
    return ZamboLogic::Instance()->KavriHostUrl;
}

/// Analytics number the states in their own way.
int TrackedNumberOf(WsState state) {
    // `WsState` itself numbers Connecting 1 and Connected 2, the reverse of the numbers here. None
    // and OnError both come out as 0.
    switch (state) {
        case WsState::Connected: return 1;
        case WsState::Connecting: return 2;
        default: return 0;
    }
}

}  // namespace

// The host address is read anew for each request, so a changed `KavriHostUrl` applies from the
// next one on.
void ZamboNet::Send(const char* method, const char* path, Json parameters, const ReplyHandler& onComplete) {
    AppBridge::Instance()->HttpRequest(
        {.method = method, .path = path, .parameters = std::move(parameters), .host = HostUrl()},
        AppBridge::GenerateRequestUuid(),
        [onComplete](bool success, const std::string&, const std::string& text, std::int64_t serverTimeMs) {
            onComplete(success, text, serverTimeMs);
        });
}

void ZamboNet::GetRealtimeConf(const ReplyHandler& onComplete) {
    Send("GET", "/api/poker/three/conf", Json::object(), onComplete);
}

void ZamboNet::GetThreeMainHome(const ReplyHandler& onComplete) {
    Send("GET", kHomePath, Json::object(), onComplete);
}

void ZamboNet::GetPeriodResult(std::int64_t period, const ReplyHandler& onComplete) {
    Send("GET", "/api/poker/three/period/result", {{"period", period}}, onComplete);
}

void ZamboNet::Invest(const std::string& cardPattern, std::int64_t kd, const ReplyHandler& onComplete) {
    // Logged before the request goes out, so the event does not depend on the reply. It carries
    // host and path joined, while `Send` takes the path alone.
    ZamboTracker::TrackClickInvestBtn(HostUrl() + kInvestPath);
    Send("POST", kInvestPath, {{"cardPattern", cardPattern}, {"kd", kd}}, onComplete);
}

void ZamboNet::Increase(const std::string& cardPattern, std::int64_t kd, const ReplyHandler& onComplete) {
    ZamboTracker::TrackClickIncreaseBtn(HostUrl() + kIncreasePath);
    Send("POST", kIncreasePath, {{"cardPattern", cardPattern}, {"kd", kd}}, onComplete);
}

void ZamboNet::DownloadPortrait(const std::string& url, const PortraitHandler& onComplete, DownloadTag unique,
                                PictureSize drawn) {
    const auto handOver = [onComplete](const HttpTaskRecord& download) {
        // Without a receiver nobody would own the texture, so it is destroyed here.
        onComplete ? onComplete(download.IsSuccess(), download.GetTexture2D()) : Destroy(download.GetTexture2D());
    };
    GetHttpTaskManager()->DownloadTexture2D(url, handOver, {.downloadUniqueTag = std::move(unique), .drawn = drawn});
}

void ZamboNet::ConnectServer(const std::string& connectToken, const std::string& wsAddress, const std::string& channel,
                             const WsListener::StateCallback& onConnect, const WsListener::StateCallback& onDisconnect,
                             const WsSubListener::TextCallback& onMessage) {
    if (WsState == WsState::Connecting || WsState == WsState::Connected) return;
    // `DisconnectServer` leaves its client in place, so one may still be held here. Its late
    // report would otherwise set `WsState` to None while the new client is connecting.
    DropClient();
    // The client's own report comes frames later, and until then a second call would open a second connection.
    WsState = WsState::Connecting;

    const std::string endpoint = wsAddress + "/connection/websocket";
    ZamboHelper::Log(LoggedAddress(endpoint));
    _wsListener = std::make_shared<WsListener>();
    _wsListener->OnWsConnectingCallback = {connection, [this] { SetWsState(WsState::Connecting); }};
    _wsListener->OnWsConnectCallback = {connection, [=, this](bool isSuccess, const std::string& message) {
                                            // The state comes first and the subscription second,
                                            // so `onConnect` finds the connection marked as open
                                            // and the channel already requested.
                                            SetWsState(WsState::Connected);
                                            Subscribe(channel, onMessage);
                                            onConnect(isSuccess, message);
                                        }};
    _wsListener->OnWsDisconnectCallback = {connection, [=, this](bool isSuccess, const std::string& message) {
                                               SetWsState(WsState::None);
                                               onDisconnect(isSuccess, message);
                                           }};
    try {
        const bool isRelease = ZamboLogic::Instance()->KavriEnvType == KavriEnvType::Release;
        _client = Client::Create(endpoint,
                                 {.Token = connectToken, .TokenGetter = std::make_shared<TokenGetter>(connectToken)},
                                 _wsListener, isRelease);
        _client->Connect();
    } catch (const std::exception& failure) {
        // OnError does not stop the next `ConnectServer`, so the caller can try again after this
        // report.
        WsState = WsState::OnError;
        onConnect(false, failure.what());
    }
}

// Takes the states that the client reports. `ConnectServer` and `DisconnectServer` write `WsState`
// directly, which sends no event.
void ZamboNet::SetWsState(Zambo::WsState state) {
    WsState = state;
    ZamboTracker::TrackRealtimeState(TrackedNumberOf(state));
}

void ZamboNet::Subscribe(const std::string& channel, const WsSubListener::TextCallback& onMessage) {
    _subListener = std::make_shared<WsSubListener>();
    _subListener->OnPublicationCallback = {connection, [onMessage](const std::string& json) { onMessage(json); }};
    _sub = _client->NewSubscription(channel, {}, _subListener);
    _sub->Subscribe();
}

void ZamboNet::DisconnectServer() {
    if (WsState != WsState::Connected) return;
    // `connection` is not renewed here, unlike in `DropClient`, so the client's report can still
    // reach `onDisconnect`.
    if (_sub) _sub->Unsubscribe();
    if (_client) _client->Disconnect();
    // No frame runs in the background, so a resume can come before the client's report and must be able to connect.
    WsState = WsState::None;
}

void ZamboNet::DropClient() {
    // Comes before the disconnect, so that a report caused by it no longer reaches this object or
    // the old callers.
    connection.Renew();
    if (_client) _client->Disconnect();
    _client.reset();
    _sub.reset();
    _wsListener.reset();
    _subListener.reset();
}

bool ZamboNet::Dispose(bool isForceClearAll) {
    // The callbacks capture `this`, so the client goes before the node does.
    DropClient();
    return TreeNodeMono::Dispose(isForceClearAll);
}

}  // namespace Zambo
