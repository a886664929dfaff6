#pragma once

#include "realtime/Listeners.h"
#include "realtime/Protocol.h"

/// What the client and its subscriptions both read out of the server's messages.
namespace KavriFramework::Replies {

inline constexpr int kTokenExpired = 109;

/// Null when the reply carries no error, or one of code 0.
std::shared_ptr<const ReplyError> GetReplyError(const Protocol::Reply& reply);

/// For a reply that has neither an error nor its result. It is temporary, so that the request is made again.
std::shared_ptr<const ReplyError> MissingResult();

/// The server's refusal for good, or null when the request may be repeated.
const ReplyError* AsPermanent(const ErrorPtr& error);

int RefreshDelayMs(std::uint32_t ttlSeconds);
int RefreshRetryDelayMs();

template <class WithInfo>
std::optional<ClientInfo> InfoOf(const WithInfo& message) {
    return ClientInfo::FromProtocolClientInfo(message.has_info() ? &message.info() : nullptr);
}

PublicationEvent ToEvent(const Protocol::Publication& publication);
SubscribedEvent ToEvent(const Protocol::SubscribeResult& result);
SubscribedEvent ToEvent(const Protocol::Subscribe& push);

}  // namespace KavriFramework::Replies
