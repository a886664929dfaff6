#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "framework/http/INetworkConnectMsg.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/net/WebSocket.h"
#include "realtime/Client.h"
#include "realtime/Executor.h"
#include "realtime/Protocol.h"

namespace KavriFramework {

class ChannelSubscription;

/// The one implementation of `Client`: its connection (ChannelClient.cpp), its commands (Commands.cpp) and the
/// server's pushes (Pushes.cpp). All but the overrides runs on its executor.
class ChannelClient final : public Client,
                            public INetworkConnectMsg,
                            public std::enable_shared_from_this<ChannelClient> {
public:
    /// Gets the reply, whatever it says, or else an empty one and why none came.
    using Outcome = Delegate<void(const ErrorPtr& failure, const Protocol::Reply& reply)>;

    ChannelClient(std::string endpoint, Options opts, std::shared_ptr<EventListener> listener);

    void Connect() override;
    void Disconnect() override;
    bool Close(int awaitMilliseconds) override;
    void SetToken(std::string value) override;
    ClientState GetState() const override { return state; }
    const Options& GetOpts() const override { return opts; }
    const Context& GetExecutor() const override { return executor.GetContext(); }
    void Rpc(std::string method, std::string data, ResultCallback<RPCResult> cb) override;
    void Publish(std::string channel, std::string data, ResultCallback<PublishResult> cb) override;
    void Send(std::string data, CompletionCallback cb) override;
    std::shared_ptr<Subscription> NewSubscription(const std::string& channel, SubscriptionOptions options,
                                                  std::shared_ptr<SubscriptionEventListener> subListener) override;
    std::shared_ptr<Subscription> GetSubscription(const std::string& channel) override;
    void RemoveSubscription(const std::shared_ptr<Subscription>& sub) override;

    void SendSubscribe(const Protocol::SubscribeRequest& request);
    void SendUnsubscribe(const std::string& channel);
    void SubRefreshSynchronized(const std::string& channel, const std::string& channelToken,
                                ResultCallback<Protocol::SubRefreshResult> cb);

private:
    struct PendingReply {
        Outcome outcome;
        DelayedWork timeout;
        std::optional<Protocol::Command> unsent;
    };

    void BeginConnecting();
    void OpenSocket();
    void HandleSocketOpen(int serial);
    void HandleSocketMessage(const std::string& text, bool isText);
    void HandleSocketEnd(int serial, const ConnectionEnd& end);
    void HandleDisconnectionReport(const ConnectionEnd& end);
    void StopSocket();
    void HandleConnectionOpen();
    void HandleConnectToken(const ErrorPtr& error, const std::string& answer);
    void SendConnect();
    void HandleConnectReply(const Protocol::Reply& reply);
    void MoveToConnected(const Protocol::ConnectResult& result);
    void WaitServerPing();
    void HandlePing();
    void ScheduleRefresh(int milliseconds);
    void HandleRefreshToken(const ErrorPtr& error, const std::string& answer);
    void HandleRefreshResult(const ErrorPtr& error, const std::optional<Protocol::RefreshResult>& result);
    void ProcessDisconnect(int code, const std::string& reason, bool shouldReconnect);
    void FailUnauthorized();
    void ScheduleReconnect();

    std::uint32_t Register(Protocol::Command& command, Outcome outcome, bool timesOut);
    void EnqueueCommandFuture(Protocol::Command command, Outcome outcome);
    bool SendFrame(const Protocol::Command& command);
    void Transmit(const Protocol::Command& command);
    void SendWaitingCommands();
    void Complete(std::uint32_t id, const ErrorPtr& failure, const Protocol::Reply& reply = {});
    void FailPendingReplies();
    void ProcessReply(const Protocol::Reply& reply);
    void RefreshSynchronized(ResultCallback<Protocol::RefreshResult> cb);
    void HandleSubscribeReply(const std::string& channel, const Protocol::Reply& reply);

    void HandlePush(const Protocol::Push& push);
    void HandlePub(const std::string& channel, const Protocol::Publication& publication);
    void HandleServerPublication(const std::string& channel, const Protocol::Publication& publication);
    void HandleSubscribe(const std::string& channel, const Protocol::Subscribe& subscribe);
    void HandleUnsubscribe(const std::string& channel, const Protocol::Unsubscribe& unsubscribe);
    void HandleDisconnect(const Protocol::Disconnect& disconnect);
    void AdoptServerSubscriptions(const Protocol::ConnectResult& result);
    template <class Event>
    void HandlePresence(const std::string& channel, Event event,
                        void (SubscriptionEventListener::*onOwn)(Subscription&, const Event&),
                        void (EventListener::*onServers)(Client&, const ServerEvent<Event>&));

    /// Any thread.
    std::shared_ptr<ChannelSubscription> GetSub(const std::string& channel);
    std::vector<std::shared_ptr<ChannelSubscription>> AllSubs();

    /// Any thread. The work keeps this client alive, so it may capture `this`.
    void Queue(Action work);

    template <class Event>
    void Notify(void (EventListener::*callback)(Client&, const Event&), std::type_identity_t<Event> event) {
        TreeNodeRoot::AddCallRunOnceEventInMainThread([self = shared_from_this(), callback, event = std::move(event)] {
            (*self->listener.*callback)(*self, event);
        });
    }
    void NotifyError(ErrorPtr error) { Notify(&EventListener::OnError, {std::move(error)}); }

    const std::string endpoint;
    const Options opts;
    const std::shared_ptr<EventListener> listener;
    const Executor executor;
    std::atomic<ClientState> state = ClientState::DISCONNECTED;
    std::optional<std::string> token;
    bool refreshRequired = false;

    std::unique_ptr<WebSocket> openingSocket;
    std::unique_ptr<WebSocket> socket;
    int socketSerial = 0;
    bool socketHasEnded = false;
    /// Holds this client until a stopped socket has ended.
    ClockTimer farewell;

    std::uint32_t lastId = 0;
    std::map<std::uint32_t, PendingReply> futures;
    std::mutex subsMutex;
    std::map<std::string, std::shared_ptr<ChannelSubscription>> subs;
    std::map<std::string, ServerSubscription> serverSubs;

    std::uint32_t pingIntervalSeconds = 0;
    bool sendPong = false;
    int reconnectAttempts = 0;
    DelayedWork pingTask;
    DelayedWork refreshTask;
    DelayedWork reconnectTask;
};

}  // namespace KavriFramework
