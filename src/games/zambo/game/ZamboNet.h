#pragma once

#include "framework/http/HttpCommon.h"
#include "framework/tree/TreeNodeMono.h"
#include "games/zambo/game/ChannelListeners.h"
#include "platform/base/Json.h"
#include "platform/base/Scope.h"

namespace Kiln {
class Texture;
}

namespace Zambo {

enum class WsState { None = 0, Connecting = 1, Connected = 2, OnError = 3 };

/// The game's access to its servers: HTTP through the host, portraits, and one channel connection at a time.
class ZamboNet final : public TreeNodeMonoSingleton<ZamboNet> {
public:
    static constexpr const char* kHomePath = "/api/poker/three";

    using ReplyHandler = Delegate<void(bool success, const std::string& text, std::int64_t serverTimeMs)>;
    /// The texture is the receiver's to destroy.
    using PortraitHandler = Delegate<void(bool success, const Ref<Texture>& texture)>;

    void GetRealtimeConf(const ReplyHandler& onComplete);
    void GetThreeMainHome(const ReplyHandler& onComplete);
    void GetPeriodResult(std::int64_t period, const ReplyHandler& onComplete);

    /// The server's direct bet requests. The buttons go through the host's dialog instead.
    void Invest(const std::string& cardPattern, std::int64_t kd, const ReplyHandler& onComplete);
    void Increase(const std::string& cardPattern, std::int64_t kd, const ReplyHandler& onComplete);

    /// A download that a newer one with the same `unique` has overtaken does not answer. The picture is decoded no
    /// larger than `drawn` needs.
    void DownloadPortrait(const std::string& url, const PortraitHandler& onComplete, DownloadTag unique = {},
                          PictureSize drawn = {});

    /// Replaces the connection, unless that is open or opening.
    void ConnectServer(const std::string& connectToken, const std::string& wsAddress, const std::string& channel,
                       const WsListener::StateCallback& onConnect, const WsListener::StateCallback& onDisconnect,
                       const WsSubListener::TextCallback& onMessage);
    /// Ends an open connection; its `onDisconnect` follows.
    void DisconnectServer();

    bool Dispose(bool isForceClearAll) override;

    Zambo::WsState WsState = Zambo::WsState::None;

private:
    static void Send(const char* method, const char* path, Json parameters, const ReplyHandler& onComplete);

    void SetWsState(Zambo::WsState state);
    void Subscribe(const std::string& channel, const WsSubListener::TextCallback& onMessage);
    /// Disconnects the client, which is heard no more.
    void DropClient();

    std::shared_ptr<Client> _client;
    std::shared_ptr<Subscription> _sub;
    std::shared_ptr<WsListener> _wsListener;
    std::shared_ptr<WsSubListener> _subListener;

    /// Owns the callbacks of the present client.
    Scope connection;
};

}  // namespace Zambo
