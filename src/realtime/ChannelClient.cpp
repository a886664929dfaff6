#include "realtime/ChannelClient.h"

#include <fmt/format.h>

#include "framework/extensions/DebugManager.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "realtime/Backoff.h"
#include "realtime/ChannelSubscription.h"
#include "realtime/FrameCodec.h"
#include "realtime/Replies.h"

namespace KavriFramework {
namespace {

constexpr const char* kConnectionName = "Realtime";
constexpr const char* kTransportClosed = "transport closed";
constexpr Seconds kLongestFarewell = 10;

/// Without it, a server that accepts the connection and says nothing would leave the client connecting for ever.
constexpr Seconds kOpenTimeout = 30;

}  // namespace

std::shared_ptr<Client> Client::Create(std::string endpoint, Options opts, std::shared_ptr<EventListener> listener,
                                       bool /*isRelease*/) {
    return std::make_shared<ChannelClient>(std::move(endpoint), std::move(opts), std::move(listener));
}

ChannelClient::ChannelClient(std::string endpoint, Options opts, std::shared_ptr<EventListener> listener)
    : endpoint(std::move(endpoint)),
      opts(std::move(opts)),
      listener(listener ? std::move(listener) : std::make_shared<EventListener>()),
      token(this->opts.Token) {}

void ChannelClient::Queue(Action work) {
    executor.Post([self = shared_from_this(), work = std::move(work)] { work(); });
}

void ChannelClient::Connect() {
    Queue([this] { BeginConnecting(); });
}

void ChannelClient::Disconnect() {
    Queue([this] { ProcessDisconnect(DISCONNECTED_DISCONNECT_CALLED, "disconnect called", false); });
}

bool ChannelClient::Close(int awaitMilliseconds) {
    Disconnect();
    executor.CancelAfter(awaitMilliseconds);
    return false;
}

void ChannelClient::SetToken(std::string value) {
    Queue([this, value = std::move(value)] { token = value; });
}

void ChannelClient::BeginConnecting() {
    if (state == ClientState::CONNECTED || state == ClientState::CONNECTING) return;
    reconnectAttempts = 0;
    state = ClientState::CONNECTING;
    Notify(&EventListener::OnConnecting, {{CONNECTING_CONNECT_CALLED, "connect called"}});
    OpenSocket();
}

void ChannelClient::OpenSocket() {
    // The report of that stop ends the client, so a second socket would only race with it.
    if (socket) return StopSocket();
    const auto self = shared_from_this();
    const int serial = ++socketSerial;
    WebSocketOptions options{.url = endpoint, .connectTimeout = kOpenTimeout};
    for (const auto& [name, value] : opts.Headers) options.headers.push_back({name, value});
    ConnectionEvents events{
        .onOpen = executor.Bind(self, [serial](ChannelClient& client) { client.HandleSocketOpen(serial); }),
        .onMessage = executor.Bind(self, &ChannelClient::HandleSocketMessage),
        .onEnd = executor.Bind(
            self, [serial](ChannelClient& client, const ConnectionEnd& end) { client.HandleSocketEnd(serial, end); })};
    openingSocket = std::make_unique<WebSocket>(std::move(options), std::move(events));
}

void ChannelClient::HandleSocketOpen(int serial) {
    if (serial != socketSerial || !openingSocket) return;
    socket = std::move(openingSocket);
    socketHasEnded = false;
    Guard([this] { HandleConnectionOpen(); },
          [this](const Failure& failure) {
              DebugManager::LogError("realtime error:" + failure.message + "\n" + failure.stack);
              NotifyError(std::make_shared<UnclassifiedError>(std::make_shared<RealtimeError>(failure.message)));
              ProcessDisconnect(DISCONNECTED_BAD_PROTOCOL, "bad protocol (open)", false);
          });
}

void ChannelClient::HandleSocketMessage(const std::string& text, bool isText) {
    if (!isText || (state != ClientState::CONNECTING && state != ClientState::CONNECTED)) return;
    std::optional<Protocol::Reply> reply;
    try {
        reply = FrameCodec::ConvertJsonToReply(text);
    } catch (const JsonError&) {
        return;  // An unreadable frame is dropped, and the next one is still handled.
    }
    ProcessReply(*reply);
}

void ChannelClient::HandleSocketEnd(int serial, const ConnectionEnd& end) {
    if (serial == socketSerial && std::exchange(openingSocket, nullptr)) {
        NotifyError(std::make_shared<TransportError>(end.text));
        ProcessDisconnect(CONNECTING_TRANSPORT_CLOSED, kTransportClosed, true);
        ScheduleReconnect();
    } else {
        socketHasEnded = true;
        farewell.Cancel();
    }
    HandleDisconnectionReport(end);
}

void ChannelClient::HandleDisconnectionReport(const ConnectionEnd& end) {
    DebugManager::Log(
        fmt::format("Realtime socket ended: state:{} type:{} status:{} description or error:{} subProtocol:{}",
                    static_cast<int>(state.load()), static_cast<int>(end.ending), end.closeCode, end.text,
                    socket ? socket->SubProtocol() : ""));
    if (state != ClientState::DISCONNECTED) ProcessDisconnect(CONNECTING_TRANSPORT_CLOSED, kTransportClosed, false);
}

void ChannelClient::StopSocket() {
    if (!socket) return;
    // Every stop is reported, also that of a socket which has ended: this is what ends a client that wants to
    // reconnect.
    if (socketHasEnded) return Queue([this] { HandleDisconnectionReport({.closeCode = NORMAL_CLOSURE_STATUS}); });
    socket->Close(NORMAL_CLOSURE_STATUS);
    farewell = ClockTimer::After(kLongestFarewell, [self = shared_from_this()] {});
}

void ChannelClient::HandleConnectionOpen() {
    if (state != ClientState::CONNECTING) return;
    if (!refreshRequired && (token || !opts.TokenGetter)) return SendConnect();
    if (opts.TokenGetter) {
        return opts.TokenGetter->GetConnectionToken(
            {}, executor.Bind(shared_from_this(), &ChannelClient::HandleConnectToken));
    }
    NotifyError(std::make_shared<ConfigurationError>(
        std::make_shared<RealtimeError>("tokenGetter function should be provided in Client options to handle token "
                                        "refresh, see Options.setTokenGetter")));
    FailUnauthorized();
}

void ChannelClient::HandleConnectToken(const ErrorPtr& error, const std::string& answer) {
    if (state != ClientState::CONNECTING) return;
    if (error) {
        DebugManager::LogError(
            fmt::format("HandleConnectionOpen() NormalClosure error: {}\n{}", error->what(), Log::StackTrace()));
        NotifyError(std::make_shared<TokenError>(error));
        return StopSocket();
    }
    if (answer.empty()) return FailUnauthorized();
    token = answer;
    refreshRequired = false;
    SendConnect();
}

void ChannelClient::SendConnect() {
    Protocol::Command command;
    Protocol::ConnectRequest& request = *command.mutable_connect();
    request.set_token(token.value_or(""));
    request.set_name(opts.Name);
    request.set_version(opts.Version);
    request.set_data(opts.Data.value_or(""));
    for (const auto& [channel, known] : serverSubs) {
        Protocol::SubscribeRequest& resumed = (*request.mutable_subs())[channel];
        if (!known.Recoverable) continue;
        resumed.set_recover(true);
        resumed.set_epoch(known.Epoch);
        resumed.set_offset(known.Offset);
    }
    const Outcome outcome = [this](const ErrorPtr& failure, const Protocol::Reply& reply) {
        if (!failure) return HandleConnectReply(reply);
        NotifyError(failure);
        StopSocket();
    };
    Register(command, outcome, true);
    if (!SendFrame(command)) throw TransportError("the connect frame could not be sent");
}

void ChannelClient::HandleConnectReply(const Protocol::Reply& reply) {
    if (state != ClientState::CONNECTING) return;
    auto error = Replies::GetReplyError(reply);
    if (!error && reply.has_connect()) return MoveToConnected(reply.connect());
    if (!error) error = Replies::MissingResult();
    NotifyError(error);
    if (error->Code == Replies::kTokenExpired) refreshRequired = true;
    if (error->Code == Replies::kTokenExpired || error->IsTemporary) return StopSocket();
    ProcessDisconnect(error->Code, error->Message, false);
}

void ChannelClient::MoveToConnected(const Protocol::ConnectResult& result) {
    state = ClientState::CONNECTED;
    TreeNodeRoot::AddCallRunOnceEventInMainThread(
        [self = shared_from_this(), event = ConnectedEvent{result.client(), result.data()}] {
            self->listener->OnConnected(*self, event);
            INetworkConnectMsgExtension::SendAddConnectMsg(self.get(), self->endpoint, kConnectionName);
        });
    pingIntervalSeconds = result.ping();
    sendPong = result.pong();
    for (const auto& sub : AllSubs()) sub->ResubscribeIfNecessary();
    AdoptServerSubscriptions(result);
    reconnectAttempts = 0;
    SendWaitingCommands();
    WaitServerPing();
    if (result.expires()) ScheduleRefresh(Replies::RefreshDelayMs(result.ttl()));
}

void ChannelClient::WaitServerPing() {
    const auto patience =
        std::min<std::int64_t>(pingIntervalSeconds * std::int64_t{1000} + opts.MaxServerPingDelay, INT32_MAX);
    pingTask.Start(executor, shared_from_this(), static_cast<int>(patience), [this] {
        if (state == ClientState::CONNECTED) ProcessDisconnect(CONNECTING_NO_PING, "no ping", true);
    });
}

void ChannelClient::HandlePing() {
    WaitServerPing();
    if (sendPong) SendFrame({});
}

void ChannelClient::ScheduleRefresh(int milliseconds) {
    if (!opts.TokenGetter) return;
    refreshTask.Start(executor, shared_from_this(), milliseconds, [this] {
        opts.TokenGetter->GetConnectionToken({}, executor.Bind(shared_from_this(), &ChannelClient::HandleRefreshToken));
    });
}

void ChannelClient::HandleRefreshToken(const ErrorPtr& error, const std::string& answer) {
    if (state != ClientState::CONNECTED) return;
    if (error) {
        NotifyError(std::make_shared<TokenError>(error));
        return ScheduleRefresh(Replies::RefreshRetryDelayMs());
    }
    if (answer.empty()) return FailUnauthorized();
    token = answer;
    RefreshSynchronized([this](const ErrorPtr& failure, const auto& result) { HandleRefreshResult(failure, result); });
}

void ChannelClient::HandleRefreshResult(const ErrorPtr& error, const std::optional<Protocol::RefreshResult>& result) {
    if (state != ClientState::CONNECTED) return;
    if (!error) {
        if (result->expires()) ScheduleRefresh(Replies::RefreshDelayMs(result->ttl()));
        return;
    }
    NotifyError(std::make_shared<RefreshError>(error));
    if (const ReplyError* refusal = Replies::AsPermanent(error))
        return ProcessDisconnect(refusal->Code, refusal->Message, false);
    ScheduleRefresh(Replies::RefreshRetryDelayMs());
}

void ChannelClient::ProcessDisconnect(int code, const std::string& reason, bool shouldReconnect) {
    DebugManager::Log(fmt::format("ProcessDisconnect() code:{} reason:{} shouldReconnect:{}", code,
                                  Strings::Excerpt(reason), ToLogText(shouldReconnect)));
    if (state == ClientState::DISCONNECTED || state == ClientState::CLOSED) return;
    for (DelayedWork* task : {&pingTask, &refreshTask, &reconnectTask}) task->Cancel();
    openingSocket.reset();
    const ClientState previous = state.exchange(shouldReconnect ? ClientState::CONNECTING : ClientState::DISCONNECTED);
    for (const auto& sub : AllSubs()) {
        if (sub->GetState() != SubscriptionState::UNSUBSCRIBED)
            sub->MoveToSubscribing(SUBSCRIBING_TRANSPORT_CLOSED, kTransportClosed);
    }
    FailPendingReplies();
    if (previous == ClientState::CONNECTED) {
        for (const auto& [channel, known] : serverSubs) Notify(&EventListener::OnSubscribing, {channel});
    }
    if (!shouldReconnect) {
        TreeNodeRoot::AddCallRunOnceEventInMainThread(
            [self = shared_from_this(), event = DisconnectedEvent{{code, reason}}] {
                self->listener->OnDisconnected(*self, event);
                INetworkConnectMsgExtension::SendRemoeConnectMsg(self.get(), kConnectionName);
            });
    } else if (previous != ClientState::CONNECTING) {
        Notify(&EventListener::OnConnecting, {{code, reason}});
    }
    StopSocket();
}

void ChannelClient::FailUnauthorized() {
    ProcessDisconnect(DISCONNECTED_UNAUTHORIZED, "unauthorized", false);
}

void ChannelClient::ScheduleReconnect() {
    if (state != ClientState::CONNECTING) return;
    const int delay = Backoff::Duration(reconnectAttempts++, opts.MinReconnectDelay, opts.MaxReconnectDelay);
    reconnectTask.Start(executor, shared_from_this(), delay, [this] {
        if (state == ClientState::CONNECTING) OpenSocket();
    });
}

std::shared_ptr<Subscription> ChannelClient::NewSubscription(const std::string& channel, SubscriptionOptions options,
                                                             std::shared_ptr<SubscriptionEventListener> subListener) {
    const std::scoped_lock lock(subsMutex);
    auto& sub = subs[channel];
    if (!sub)
        sub = std::make_shared<ChannelSubscription>(weak_from_this(), executor, channel, std::move(subListener),
                                                    std::move(options));
    return sub;
}

std::shared_ptr<Subscription> ChannelClient::GetSubscription(const std::string& channel) {
    return GetSub(channel);
}

void ChannelClient::RemoveSubscription(const std::shared_ptr<Subscription>& sub) {
    sub->Unsubscribe();
    const std::scoped_lock lock(subsMutex);
    subs.erase(sub->GetChannel());
}

std::shared_ptr<ChannelSubscription> ChannelClient::GetSub(const std::string& channel) {
    const std::scoped_lock lock(subsMutex);
    const auto found = subs.find(channel);
    return found == subs.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<ChannelSubscription>> ChannelClient::AllSubs() {
    const std::scoped_lock lock(subsMutex);
    std::vector<std::shared_ptr<ChannelSubscription>> all;
    for (const auto& [channel, sub] : subs) all.push_back(sub);
    return all;
}

}  // namespace KavriFramework
