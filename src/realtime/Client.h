#pragma once

#include "platform/base/Threads.h"
#include "realtime/Options.h"
#include "realtime/Subscription.h"

namespace KavriFramework {

enum class ClientState { DISCONNECTED, CONNECTING, CONNECTED, CLOSED };

/// A client of the real-time channel protocol over one WebSocket. Any thread; no call blocks.
///
/// It serves one connection and never reconnects by itself: after `OnDisconnected`, make a new one. It may be dropped
/// straight after `Disconnect`, and then still takes its leave in good order.
class Client {
public:
    static constexpr int NORMAL_CLOSURE_STATUS = 1000;
    static constexpr int DISCONNECTED_DISCONNECT_CALLED = 0;
    static constexpr int DISCONNECTED_UNAUTHORIZED = 1;
    static constexpr int DISCONNECTED_BAD_PROTOCOL = 2;
    static constexpr int CONNECTING_CONNECT_CALLED = 0;
    static constexpr int CONNECTING_TRANSPORT_CLOSED = 1;
    static constexpr int CONNECTING_NO_PING = 2;
    static constexpr int CONNECTING_SUBSCRIBE_TIMEOUT = 3;
    static constexpr int CONNECTING_UNSUBSCRIBE_ERROR = 4;
    static constexpr int SUBSCRIBING_SUBSCRIBE_CALLED = 0;
    static constexpr int SUBSCRIBING_TRANSPORT_CLOSED = 1;
    static constexpr int UNSUBSCRIBED_UNSUBSCRIBE_CALLED = 0;
    static constexpr int UNSUBSCRIBED_UNAUTHORIZED = 1;
    static constexpr int UNSUBSCRIBED_CLIENT_CLOSED = 2;

    /// Opens nothing yet. The server's certificate is validated whatever `isRelease` says.
    static std::shared_ptr<Client> Create(std::string endpoint, Options opts, std::shared_ptr<EventListener> listener,
                                          bool isRelease);
    virtual ~Client() = default;

    virtual void Connect() = 0;
    virtual void Disconnect() = 0;

    /// Disconnects, and after that time this client takes no more work. Always false.
    virtual bool Close(int awaitMilliseconds) = 0;

    virtual void SetToken(std::string token) = 0;
    virtual ClientState GetState() const = 0;
    virtual const Options& GetOpts() const = 0;
    virtual const Kiln::Context& GetExecutor() const = 0;

    /// Before the connection is up these wait for it, for at most `Options::Timeout`.
    virtual void Rpc(std::string method, std::string data, ResultCallback<RPCResult> cb) = 0;
    virtual void Publish(std::string channel, std::string data, ResultCallback<PublishResult> cb) = 0;
    /// Succeeds once the socket has taken the frame; the server does not answer.
    virtual void Send(std::string data, CompletionCallback cb) = 0;

    /// A channel that has a subscription keeps it, with its first options and listener.
    virtual std::shared_ptr<Subscription> NewSubscription(const std::string& channel, SubscriptionOptions options,
                                                          std::shared_ptr<SubscriptionEventListener> listener) = 0;
    std::shared_ptr<Subscription> NewSubscription(const std::string& channel,
                                                  std::shared_ptr<SubscriptionEventListener> listener) {
        return NewSubscription(channel, {}, std::move(listener));
    }
    virtual std::shared_ptr<Subscription> GetSubscription(const std::string& channel) = 0;

    /// Unsubscribes it, and forgets its channel.
    virtual void RemoveSubscription(const std::shared_ptr<Subscription>& sub) = 0;
};

}  // namespace KavriFramework
