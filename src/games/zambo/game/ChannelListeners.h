/*
 * Declares the adapters between the realtime client and the game: one supplies the connection
 * token, and two receive events and forward them through public delegates. The delegates are plain
 * members without a lock, and the listeners call them inside the event, on whichever thread
 * delivers it.
 */
#pragma once

#include "games/zambo/Zambo.h"
#include "realtime/Listeners.h"
#include "realtime/Options.h"

namespace Zambo {

/// Always answers with the configuration's token. Any thread.
class TokenGetter final : public ConnectionTokenGetter {
public:
    explicit TokenGetter(std::string token) : TOKEN(std::move(token)) {}

    // Answers before it returns, and a repeated request gets the same token again.
    void GetConnectionToken(const ConnectionTokenEvent&, TokenCallback callback) override { callback(nullptr, TOKEN); }

private:
    // Const, so requests from several threads can read it without a lock.
    const std::string TOKEN;
};

/// Hands on the changes of a connection.
class WsListener final : public EventListener {
public:
    using StateCallback = Delegate<void(bool isSuccess, const std::string& message)>;

    void OnConnecting(Client&, const ConnectingEvent&) override;
    void OnConnected(Client&, const ConnectedEvent&) override;
    void OnDisconnected(Client&, const DisconnectedEvent& event) override;
    void OnError(Client&, const ErrorEvent& event) override;

    Action OnWsConnectingCallback;
    // Called with true only; a failure reported to OnError goes to the disconnect delegate
    // instead.
    StateCallback OnWsConnectCallback;
    StateCallback OnWsDisconnectCallback;  ///< Without success for an error.
};

/// Hands on the publications of a channel.
class WsSubListener final : public SubscriptionEventListener {
public:
    using TextCallback = Delegate<void(const std::string&)>;

    void OnPublication(Subscription&, const PublicationEvent& event) override;
    void OnJoin(Subscription&, const JoinEvent&) override;
    void OnLeave(Subscription&, const LeaveEvent&) override;
    void OnSubscribed(Subscription&, const SubscribedEvent&) override;
    void OnUnsubscribed(Subscription&, const UnsubscribedEvent&) override;
    void OnSubscribing(Subscription&, const SubscribingEvent&) override;
    void OnError(Subscription&, const SubscriptionErrorEvent& event) override;

    TextCallback OnPublicationCallback;
    TextCallback OnErrorCallback;
};

}  // namespace Zambo
