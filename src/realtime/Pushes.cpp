/*
 * Carries the server's pushes and connect results into subscription state and listener calls.
 * HandlePush picks a handler by the payload. Publications, presence and unsubscriptions look for
 * the client's own subscription first, then for an entry in serverSubs, and are dropped if the
 * channel is in neither. Connect results and subscribe pushes add entries to serverSubs,
 * publications move their offsets, and unsubscribe pushes or absence from a connect result remove
 * them.
 */
#include "realtime/ChannelClient.h"
#include "realtime/ChannelSubscription.h"
#include "realtime/Replies.h"

namespace KavriFramework {
namespace {

constexpr std::uint32_t kLeastResubscribeCode = 2500;

// True up to 3499, from 4000 to 4499 and from 5000 on: code 4499 reconnects, while 3500 and 4500
// do not.
bool InvitesReconnect(std::uint32_t code) {
    return code < 3500 || code > 4999 || (code >= 4000 && code <= 4499);
}

}  // namespace

template <class Event>
void ChannelClient::HandlePresence(const std::string& channel, Event event,
                                   void (SubscriptionEventListener::*onOwn)(Subscription&, const Event&),
                                   void (EventListener::*onServers)(Client&, const ServerEvent<Event>&)) {
    // The client's own subscription wins over a server-side one, so an event reaches one listener,
    // not both.
    if (const auto sub = GetSub(channel)) return sub->Notify(onOwn, std::move(event));
    if (serverSubs.contains(channel)) Notify(onServers, {std::move(event), channel});
}

void ChannelClient::HandlePush(const Protocol::Push& push) {
    const std::string& channel = push.channel();
    if (push.has_pub()) {
        HandlePub(channel, push.pub());
    } else if (push.has_subscribe()) {
        HandleSubscribe(channel, push.subscribe());
    } else if (push.has_join()) {
        HandlePresence(channel, JoinEvent{Replies::InfoOf(push.join())}, &SubscriptionEventListener::OnJoin,
                       &EventListener::OnJoin);
    } else if (push.has_leave()) {
        HandlePresence(channel, LeaveEvent{Replies::InfoOf(push.leave())}, &SubscriptionEventListener::OnLeave,
                       &EventListener::OnLeave);
    } else if (push.has_unsubscribe()) {
        HandleUnsubscribe(channel, push.unsubscribe());
    } else if (push.has_message()) {
        Notify(&EventListener::OnMessage, {push.message().data()});
    } else if (push.has_disconnect()) {
        HandleDisconnect(push.disconnect());
    }
}

void ChannelClient::HandlePub(const std::string& channel, const Protocol::Publication& publication) {
    if (const auto sub = GetSub(channel)) {
        // Offset 0 means that the publication carries no position; storing it would throw away the
        // one already reached.
        if (publication.offset() != 0) sub->SetOffset(publication.offset());
        sub->Notify(&SubscriptionEventListener::OnPublication, Replies::ToEvent(publication));
    } else if (serverSubs.contains(channel)) {
        HandleServerPublication(channel, publication);
    }
}

void ChannelClient::HandleServerPublication(const std::string& channel, const Protocol::Publication& publication) {
    // at() throws for an unknown channel, so callers must make sure of the entry first.
    if (publication.offset() != 0) serverSubs.at(channel).Offset = publication.offset();
    Notify(&EventListener::OnPublication, {Replies::ToEvent(publication), channel});
}

void ChannelClient::HandleSubscribe(const std::string& channel, const Protocol::Subscribe& subscribe) {
    serverSubs[channel] = {subscribe.offset(), subscribe.epoch(), subscribe.recoverable()};
    Notify(&EventListener::OnSubscribed, {Replies::ToEvent(subscribe), channel});
}

void ChannelClient::HandleUnsubscribe(const std::string& channel, const Protocol::Unsubscribe& unsubscribe) {
    const auto code = static_cast<int>(unsubscribe.code());
    if (const auto sub = GetSub(channel)) {
        // Code 2499 ends the subscription for good; 2500 puts it back to subscribing, and only
        // from that state is it asked for again.
        if (unsubscribe.code() < kLeastResubscribeCode)
            return sub->MoveToUnsubscribed(false, code, unsubscribe.reason());
        sub->MoveToSubscribing(code, unsubscribe.reason());
        sub->ResubscribeIfNecessary();
    } else if (serverSubs.erase(channel) > 0) {
        Notify(&EventListener::OnUnsubscribed, {channel});
    }
}

void ChannelClient::HandleDisconnect(const Protocol::Disconnect& disconnect) {
    ProcessDisconnect(static_cast<int>(disconnect.code()), disconnect.reason(), InvitesReconnect(disconnect.code()));
}

void ChannelClient::AdoptServerSubscriptions(const Protocol::ConnectResult& result) {
    const std::map<std::string, Protocol::SubscribeResult> listed(result.subs().begin(), result.subs().end());
    for (const auto& [channel, subscribed] : listed) {
        // A channel already known keeps its old offset here, so that the recovered publications
        // below advance it one by one.
        ServerSubscription& known = serverSubs.try_emplace(channel, subscribed.offset()).first->second;
        known.Recoverable = subscribed.recoverable();
        known.Epoch = subscribed.epoch();
        Notify(&EventListener::OnSubscribed, {Replies::ToEvent(subscribed), channel});
        for (const Protocol::Publication& publication : subscribed.publications())
            HandleServerPublication(channel, publication);
        // With publications, the last non-zero offset among them stands: 6 and 7 leave 7. Without
        // any, the result's own offset is taken.
        if (subscribed.publications().empty()) known.Offset = subscribed.offset();
    }
    // What the new connection no longer lists has ended while the client was away, so its listener
    // is told before the entry goes.
    std::erase_if(serverSubs, [&](const auto& known) {
        if (listed.contains(known.first)) return false;
        Notify(&EventListener::OnUnsubscribed, {known.first});
        return true;
    });
}

}  // namespace KavriFramework
