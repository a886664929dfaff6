#include "realtime/ChannelSubscription.h"

#include "platform/base/Guard.h"
#include "realtime/Backoff.h"
#include "realtime/ChannelClient.h"
#include "realtime/Replies.h"

namespace KavriFramework {

ChannelSubscription::ChannelSubscription(std::weak_ptr<ChannelClient> client, Executor executor, std::string channel,
                                         std::shared_ptr<SubscriptionEventListener> listener,
                                         SubscriptionOptions options)
    : client(std::move(client)),
      executor(std::move(executor)),
      channel(std::move(channel)),
      listener(listener ? std::move(listener) : std::make_shared<SubscriptionEventListener>()),
      opts(std::move(options)),
      token(opts.Token) {}

void ChannelSubscription::Queue(Action work) {
    const auto owner = client.lock();
    if (owner) executor.Post([owner, self = shared_from_this(), work = std::move(work)] { work(); });
}

void ChannelSubscription::Subscribe() {
    Queue([this] {
        if (state != SubscriptionState::UNSUBSCRIBED) return;
        MoveToSubscribing(Client::SUBSCRIBING_SUBSCRIBE_CALLED, "subscribe called");
        ResubscribeIfNecessary();
    });
}

void ChannelSubscription::Unsubscribe() {
    Queue([this] { MoveToUnsubscribed(true, Client::UNSUBSCRIBED_UNSUBSCRIBE_CALLED, "unsubscribe called"); });
}

void ChannelSubscription::Publish(std::string data, ResultCallback<PublishResult> cb) {
    Queue([this, data = std::move(data), cb = std::move(cb)] { PublishSynchronized(data, cb); });
}

void ChannelSubscription::PublishSynchronized(const std::string& data, const ResultCallback<PublishResult>& cb) {
    const auto owner = client.lock();
    if (state == SubscriptionState::SUBSCRIBED) return owner->Publish(channel, data, cb);
    const auto waiting = waitingPublishes.insert(waitingPublishes.end(), {data, cb});
    waiting->timeout.Start(executor, shared_from_this(), owner->GetOpts().Timeout, [this, waiting, cb] {
        waitingPublishes.erase(waiting);
        cb(std::make_shared<TimeoutError>(), std::nullopt);
    });
}

void ChannelSubscription::MoveToSubscribing(int code, const std::string& reason) {
    if (state.exchange(SubscriptionState::SUBSCRIBING) == SubscriptionState::SUBSCRIBING)
        return resubscribeTask.Cancel();
    Notify(&SubscriptionEventListener::OnSubscribing, {{code, reason}});
}

void ChannelSubscription::ResubscribeIfNecessary() {
    if (state != SubscriptionState::SUBSCRIBING) return;
    if (!token.empty() || !opts.TokenGetter) return SendSubscribeRequest();
    opts.TokenGetter->GetSubscriptionToken(
        {channel}, executor.Bind(shared_from_this(), &ChannelSubscription::HandleSubscribeToken));
}

void ChannelSubscription::HandleSubscribeToken(const ErrorPtr& error, const std::string& answer) {
    if (state != SubscriptionState::SUBSCRIBING) return;
    if (error) {
        NotifyError(std::make_shared<SubscriptionTokenError>(error));
        return ScheduleResubscribe();
    }
    if (answer.empty()) return FailUnauthorized(false);
    token = answer;
    SendSubscribeRequest();
}

void ChannelSubscription::SendSubscribeRequest() {
    Protocol::SubscribeRequest request;
    request.set_channel(channel);
    request.set_token(token);
    request.set_data(opts.Data.value_or(""));
    // The position is told, but `recover` stays unset: servers must send no missed publications.
    if (recover) {
        request.set_epoch(epoch);
        request.set_offset(offset);
    }
    request.set_positioned(opts.IsPositioned);
    request.set_recoverable(opts.IsRecoverable);
    request.set_join_leave(opts.JoinLeave);
    if (const auto owner = client.lock()) owner->SendSubscribe(request);
}

void ChannelSubscription::MoveToSubscribed(const Protocol::SubscribeResult& result) {
    if (state != SubscriptionState::SUBSCRIBING) return;
    state = SubscriptionState::SUBSCRIBED;
    resubscribeTask.Cancel();
    epoch = result.epoch();
    recover |= result.recoverable();
    offset = result.offset();
    Notify(&SubscriptionEventListener::OnSubscribed, Replies::ToEvent(result));
    for (const Protocol::Publication& publication : result.publications()) {
        offset = publication.offset();
        Notify(&SubscriptionEventListener::OnPublication, {.Data = publication.data(), .Offset = offset});
    }
    for (const WaitingPublish& waiting : std::exchange(waitingPublishes, {}))
        PublishSynchronized(waiting.data, waiting.cb);
    if (result.expires()) ScheduleRefresh(Replies::RefreshDelayMs(result.ttl()));
}

void ChannelSubscription::SubscribeError(const std::shared_ptr<const ReplyError>& error) {
    NotifyError(std::make_shared<SubscriptionSubscribeError>(error));
    if (error->Code == Replies::kTokenExpired) token.clear();
    if (error->Code == Replies::kTokenExpired || error->IsTemporary) return ScheduleResubscribe();
    MoveToUnsubscribed(false, error->Code, error->Message);
}

void ChannelSubscription::ScheduleResubscribe() {
    if (state != SubscriptionState::SUBSCRIBING) return;
    const int delay = Backoff::Duration(resubscribeAttempts++, opts.MinResubscribeDelay, opts.MaxResubscribeDelay);
    resubscribeTask.Start(executor, shared_from_this(), delay, [this] { ResubscribeIfNecessary(); });
}

void ChannelSubscription::ScheduleRefresh(int milliseconds) {
    if (!opts.TokenGetter) return;
    refreshTask.Start(executor, shared_from_this(), milliseconds, [this] {
        opts.TokenGetter->GetSubscriptionToken(
            {channel}, executor.Bind(shared_from_this(), &ChannelSubscription::HandleRefreshToken));
    });
}

void ChannelSubscription::HandleRefreshToken(const ErrorPtr& error, const std::string& answer) {
    const auto owner = client.lock();
    if (state != SubscriptionState::SUBSCRIBED || !owner) return;
    if (error) {
        NotifyError(std::make_shared<SubscriptionTokenError>(error));
        return ScheduleRefresh(Replies::RefreshRetryDelayMs());
    }
    if (answer.empty()) return FailUnauthorized(true);
    token = answer;
    owner->SubRefreshSynchronized(channel, token,
                                  [self = shared_from_this()](const ErrorPtr& failure, const auto& result) {
                                      self->HandleRefreshResult(failure, result);
                                  });
}

void ChannelSubscription::HandleRefreshResult(const ErrorPtr& error,
                                              const std::optional<Protocol::SubRefreshResult>& result) {
    if (state != SubscriptionState::SUBSCRIBED) return;
    if (!error) {
        if (result->expires()) ScheduleRefresh(Replies::RefreshDelayMs(result->ttl()));
        return;
    }
    NotifyError(std::make_shared<SubscriptionRefreshError>(error));
    if (const ReplyError* refusal = Replies::AsPermanent(error))
        return MoveToUnsubscribed(true, refusal->Code, refusal->Message);
    ScheduleRefresh(Replies::RefreshRetryDelayMs());
}

void ChannelSubscription::MoveToUnsubscribed(bool sendUnsubscribe, int code, const std::string& reason) {
    if (state.exchange(SubscriptionState::UNSUBSCRIBED) == SubscriptionState::UNSUBSCRIBED) return;
    refreshTask.Cancel();
    resubscribeTask.Cancel();
    if (const auto owner = client.lock(); owner && sendUnsubscribe) owner->SendUnsubscribe(channel);
    for (const WaitingPublish& waiting : std::exchange(waitingPublishes, {})) {
        Guard("Realtime callback", [&] { waiting.cb(std::make_shared<SubscriptionStateError>(state), std::nullopt); });
    }
    Notify(&SubscriptionEventListener::OnUnsubscribed, {{code, reason}});
}

void ChannelSubscription::FailUnauthorized(bool sendUnsubscribe) {
    MoveToUnsubscribed(sendUnsubscribe, Client::UNSUBSCRIBED_UNAUTHORIZED, "unauthorized");
}

void ChannelSubscription::NotifyError(const ErrorPtr& error) {
    Notify(&SubscriptionEventListener::OnError, SubscriptionErrorEvent(error));
}

}  // namespace KavriFramework
