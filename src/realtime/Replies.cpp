/*
 * Translates protocol messages into the errors and events that listeners receive, and works out
 * when to refresh a token. Both subscribed events share CommonFields; only the reply to a
 * subscribe request adds the recovery fields.
 */
#include "realtime/Replies.h"

#include <algorithm>

#include "realtime/Backoff.h"

namespace KavriFramework {
namespace {

template <class Subscribed>
SubscribedEvent CommonFields(const Subscribed& message) {
    SubscribedEvent event{
        .Positioned = message.positioned(), .Recoverable = message.recoverable(), .Data = message.data()};
    // Without either flag the offset and epoch mean nothing, so the event's position stays unset.
    if (event.Positioned || event.Recoverable) event.StreamPosition = {message.offset(), message.epoch()};
    return event;
}

}  // namespace

std::shared_ptr<const ReplyError> Replies::GetReplyError(const Protocol::Reply& reply) {
    const Protocol::Error& error = reply.error();
    if (error.code() == 0) return nullptr;
    return std::make_shared<ReplyError>(static_cast<int>(error.code()), error.message(), error.temporary());
}

std::shared_ptr<const ReplyError> Replies::MissingResult() {
    return std::make_shared<ReplyError>(0, "the reply has no result", true);
}

const ReplyError* Replies::AsPermanent(const ErrorPtr& error) {
    // The cast gives null for a null error and for one that is no ReplyError, so both count as
    // repeatable.
    const auto* refusal = dynamic_cast<const ReplyError*>(error.get());
    return refusal && !refusal->IsTemporary ? refusal : nullptr;
}

int Replies::RefreshDelayMs(std::uint32_t ttlSeconds) {
    // Multiplying in 64 bits avoids overflow: 2147484 seconds make 2147484000 ms, which is above
    // INT32_MAX and is cut to it.
    return static_cast<int>(std::min<std::int64_t>(ttlSeconds * std::int64_t{1000}, INT32_MAX));
}

int Replies::RefreshRetryDelayMs() {
    return Backoff::Duration(0, 10000, 20000);
}

PublicationEvent Replies::ToEvent(const Protocol::Publication& publication) {
    return {publication.data(), InfoOf(publication), publication.offset(),
            PublicationTags(publication.tags().begin(), publication.tags().end())};
}

SubscribedEvent Replies::ToEvent(const Protocol::SubscribeResult& result) {
    SubscribedEvent event = CommonFields(result);
    event.WasRecoveringField = result.was_recovering();
    event.Recovered = result.recovered();
    return event;
}

SubscribedEvent Replies::ToEvent(const Protocol::Subscribe& push) {
    return CommonFields(push);
}

}  // namespace KavriFramework
