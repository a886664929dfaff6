/*
 * Defines the events that a client and its subscriptions report, and the two listener interfaces
 * that receive them. An event is a plain value that owns its data, so it can be built on the
 * executor and read later on the main thread. The callbacks have empty bodies, so a listener
 * overrides just those it needs.
 */
#pragma once

#include "realtime/Records.h"

namespace KavriFramework {

// Declarations are enough, because the callbacks take both classes by reference only.
class Client;
class Subscription;

using PublicationTags = std::map<std::string, std::string>;

struct StateChangeEvent {
    // To be read together with the event's type, since the constants in `Client` reuse numbers: 1
    // is both `DISCONNECTED_UNAUTHORIZED` and `CONNECTING_TRANSPORT_CLOSED`.
    int Code = 0;
    std::string Reason;
};
// These add no members, but as separate types they keep one kind of event from being passed to
// another's callback.
struct ConnectingEvent : StateChangeEvent {};
struct DisconnectedEvent : StateChangeEvent {};
struct SubscribingEvent : StateChangeEvent {};
struct UnsubscribedEvent : StateChangeEvent {};

struct ConnectedEvent {
    std::string Client;
    std::string Data;
};

struct ErrorEvent {
    // Points to the base class. The concrete type, such as `TokenError`, tells the step that
    // failed and can be found with `std::dynamic_pointer_cast`.
    ErrorPtr Error;
};

struct RealtimeMessageEvent {
    std::string Data;
};

struct SubscribedEvent {
    bool WasRecoveringField = false;
    bool Recovered = false;
    bool Positioned = false;
    bool Recoverable = false;
    // The type is qualified because the member has the same name, which would otherwise hide it
    // inside the struct.
    std::optional<KavriFramework::StreamPosition> StreamPosition;
    std::string Data;
};

struct PublicationEvent {
    std::string Data;
    std::optional<ClientInfo> Info;
    std::uint64_t Offset = 0;
    std::optional<PublicationTags> Tags;
};

struct JoinEvent {
    std::optional<ClientInfo> Info;
};

struct LeaveEvent {
    std::optional<ClientInfo> Info;
};

/// An event of a channel to which the server itself has subscribed the connection.
template <class Event>
struct ServerEvent : Event {
    // Carried in the event because `EventListener` callbacks get the client, not a subscription
    // that could name the channel. In a braced list the base event comes first, then the channel.
    std::string Channel;
};
using ServerSubscribedEvent = ServerEvent<SubscribedEvent>;
using ServerPublicationEvent = ServerEvent<PublicationEvent>;
using ServerJoinEvent = ServerEvent<JoinEvent>;
using ServerLeaveEvent = ServerEvent<LeaveEvent>;

struct ServerSubscribingEvent {
    std::string Channel;
};

struct ServerUnsubscribedEvent {
    std::string Channel;
};

/// Called on the main thread, in order, a frame or more after the fact: the client's state may have moved on.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnConnecting(Client&, const ConnectingEvent&) {}
    virtual void OnConnected(Client&, const ConnectedEvent&) {}
    virtual void OnDisconnected(Client&, const DisconnectedEvent&) {}
    virtual void OnError(Client&, const ErrorEvent&) {}
    virtual void OnMessage(Client&, const RealtimeMessageEvent&) {}
    virtual void OnSubscribed(Client&, const ServerSubscribedEvent&) {}
    virtual void OnSubscribing(Client&, const ServerSubscribingEvent&) {}
    virtual void OnUnsubscribed(Client&, const ServerUnsubscribedEvent&) {}
    virtual void OnPublication(Client&, const ServerPublicationEvent&) {}
    virtual void OnJoin(Client&, const ServerJoinEvent&) {}
    virtual void OnLeave(Client&, const ServerLeaveEvent&) {}
};

/// Called on the main thread, in order with the events of its client.
class SubscriptionEventListener {
public:
    virtual ~SubscriptionEventListener() = default;
    // `Notify` keeps the subscription alive for the length of the call. A listener that needs it
    // longer must hold its own `shared_ptr`, not this reference.
    virtual void OnPublication(Subscription&, const PublicationEvent&) {}
    virtual void OnJoin(Subscription&, const JoinEvent&) {}
    virtual void OnLeave(Subscription&, const LeaveEvent&) {}
    virtual void OnSubscribed(Subscription&, const SubscribedEvent&) {}
    virtual void OnUnsubscribed(Subscription&, const UnsubscribedEvent&) {}
    virtual void OnSubscribing(Subscription&, const SubscribingEvent&) {}
    virtual void OnError(Subscription&, const SubscriptionErrorEvent&) {}
};

}  // namespace KavriFramework
