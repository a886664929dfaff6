/*
 * Turns the realtime client's events into log lines and calls to the delegates set on the
 * listeners. Connection changes go out through three delegates, whereas for a channel only
 * publications and errors go further than the log.
 */
#include "games/zambo/game/ChannelListeners.h"

#include <fmt/format.h>

#include "games/zambo/game/ZamboHelper.h"
#include "platform/base/Strings.h"

namespace Zambo {

void WsListener::OnConnecting(Client&, const ConnectingEvent&) {
    ZamboHelper::Log("onConnecting");
    OnWsConnectingCallback();
}

void WsListener::OnConnected(Client&, const ConnectedEvent&) {
    ZamboHelper::Log("onConnected");
    OnWsConnectCallback(true, "onConnected");
}

void WsListener::OnDisconnected(Client&, const DisconnectedEvent& event) {
    ZamboHelper::Log(
        fmt::format("realtime onDisconnected:   Code:{}   Reason:{}", event.Code, Strings::Excerpt(event.Reason)));
    OnWsDisconnectCallback(true, "onDisconnected");
}

// The full text goes to the delegate and only the log line is shortened. An event without an
// exception gives an empty message, so the false, not the text, marks the failure.
void WsListener::OnError(Client&, const ErrorEvent& event) {
    const std::string message = event.Error ? event.Error->what() : "";
    ZamboHelper::Log("realtime onError:   Error:" + Strings::Excerpt(message));
    OnWsDisconnectCallback(false, message);
}

void WsSubListener::OnPublication(Subscription&, const PublicationEvent& event) {
    // The text is sanitised before it is handed on, and this is the one channel event here that is
    // not logged.
    OnPublicationCallback(Utf::Sanitize(event.Data));
}

void WsSubListener::OnJoin(Subscription&, const JoinEvent&) {
    ZamboHelper::Log("onJoin");
}

void WsSubListener::OnLeave(Subscription&, const LeaveEvent&) {
    ZamboHelper::Log("onLeave");
}

void WsSubListener::OnSubscribed(Subscription&, const SubscribedEvent&) {
    ZamboHelper::Log("onSubscribed");
}

void WsSubListener::OnUnsubscribed(Subscription&, const UnsubscribedEvent&) {
    ZamboHelper::Log("onUnsubscribed");
}

void WsSubListener::OnSubscribing(Subscription&, const SubscribingEvent&) {
    ZamboHelper::Log("onSubscribing");
}

void WsSubListener::OnError(Subscription&, const SubscriptionErrorEvent& event) {
    ZamboHelper::Log(fmt::format("onError {}", Strings::Excerpt(event.what())));
    OnErrorCallback(event.what());
}

}  // namespace Zambo
