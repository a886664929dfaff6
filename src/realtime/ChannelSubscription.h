/*
 * Declares one channel's subscription: its place among UNSUBSCRIBED, SUBSCRIBING and SUBSCRIBED,
 * and the data needed to move between them. A subscribe reply reaches it through
 * `ChannelClient::HandleSubscribeReply`, which calls either `MoveToSubscribed` or
 * `SubscribeError`. Events go the other way, through `Notify`, from the executor to the listener
 * on the main thread.
 */
#pragma once

#include <atomic>
#include <list>

#include "framework/tree/TreeNodeRoot.h"
#include "realtime/Client.h"
#include "realtime/Executor.h"
#include "realtime/Protocol.h"

namespace KavriFramework {

class ChannelClient;

/// The one implementation of `Subscription`. All but the overrides runs on its client's executor.
class ChannelSubscription final : public Subscription, public std::enable_shared_from_this<ChannelSubscription> {
public:
    ChannelSubscription(std::weak_ptr<ChannelClient> client, Executor executor, std::string channel,
                        std::shared_ptr<SubscriptionEventListener> listener, SubscriptionOptions options);

    void Subscribe() override;
    void Unsubscribe() override;
    void Publish(std::string data, ResultCallback<PublishResult> cb) override;
    SubscriptionState GetState() const override { return state; }
    const std::string& GetChannel() const override { return channel; }
    const std::shared_ptr<SubscriptionEventListener>& GetListener() const override { return listener; }

    void MoveToSubscribing(int code, const std::string& reason);
    void MoveToSubscribed(const Protocol::SubscribeResult& result);
    void MoveToUnsubscribed(bool sendUnsubscribe, int code, const std::string& reason);
    void ResubscribeIfNecessary();
    void SubscribeError(const std::shared_ptr<const ReplyError>& error);
    void SetOffset(std::uint64_t value) { offset = value; }

    // `std::type_identity_t` leaves `Event` to be deduced from the callback alone, so a caller may
    // pass a braced list: with `&SubscriptionEventListener::OnJoin` the list becomes a
    // `JoinEvent`.
    template <class Event>
    void Notify(void (SubscriptionEventListener::*callback)(Subscription&, const Event&),
                std::type_identity_t<Event> event) {
        // Holding `self` keeps the subscription and its listener alive until the event is
        // delivered. The event is a snapshot, while `self->GetState()` may already give a later
        // state.
        TreeNodeRoot::AddCallRunOnceEventInMainThread([self = shared_from_this(), callback, event = std::move(event)] {
            (*self->listener.*callback)(*self, event);
        });
    }

private:
    struct WaitingPublish {
        std::string data;
        ResultCallback<PublishResult> cb;
        // Lives inside the entry, so erasing the entry also cancels the timeout, and a publish
        // that has been settled cannot expire afterwards.
        DelayedWork timeout;
    };

    /// Any thread. The work keeps this and its client alive, so it may capture `this`.
    void Queue(Action work);
    void PublishSynchronized(const std::string& data, const ResultCallback<PublishResult>& cb);
    void SendSubscribeRequest();
    void HandleSubscribeToken(const ErrorPtr& error, const std::string& answer);
    void ScheduleResubscribe();
    void ScheduleRefresh(int milliseconds);
    void HandleRefreshToken(const ErrorPtr& error, const std::string& answer);
    void HandleRefreshResult(const ErrorPtr& error, const std::optional<Protocol::SubRefreshResult>& result);
    void FailUnauthorized(bool sendUnsubscribe);
    void NotifyError(const ErrorPtr& error);

    // Weak, so that an application holding on to a subscription does not keep the client alive. It
    // must be locked before each use.
    const std::weak_ptr<ChannelClient> client;
    const Executor executor;
    const std::string channel;
    const std::shared_ptr<SubscriptionEventListener> listener;
    const SubscriptionOptions opts;
    // Atomic because `GetState` reads it directly on the caller's thread, without passing through
    // the executor.
    std::atomic<SubscriptionState> state = SubscriptionState::UNSUBSCRIBED;
    std::string token;
    bool recover = false;
    std::uint64_t offset = 0;
    std::string epoch;
    int resubscribeAttempts = 0;
    // A list, because erasing one entry leaves references and iterators to the others valid.
    std::list<WaitingPublish> waitingPublishes;
    // Starting either task again replaces its earlier work, so at most one refresh and one
    // resubscribe are due at a time.
    DelayedWork refreshTask;
    DelayedWork resubscribeTask;
};

}  // namespace KavriFramework
