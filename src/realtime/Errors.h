#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/base/Enums.h"

namespace KavriFramework {

BOOST_DEFINE_ENUM_CLASS(SubscriptionState, UNSUBSCRIBED, SUBSCRIBING, SUBSCRIBED)

class RealtimeError;

/// Errors are handed over, never thrown. Null means none.
using ErrorPtr = std::shared_ptr<const RealtimeError>;

class RealtimeError : public std::runtime_error {
public:
    explicit RealtimeError(const std::string& message, ErrorPtr inner = nullptr)
        : runtime_error(message), InnerError(std::move(inner)) {}

    const ErrorPtr InnerError;
};

/// The server answered a command with an error.
struct ReplyError : RealtimeError {
    ReplyError(int code, const std::string& message, bool isTemporary)
        : RealtimeError(message), Code(code), Message(message), IsTemporary(isTemporary) {}

    int Code;
    std::string Message;
    bool IsTemporary;
};

struct TimeoutError : RealtimeError {
    TimeoutError() : RealtimeError("the operation timed out") {}
};

/// The socket did not open, a frame could not be sent, or the connection was lost.
struct TransportError : RealtimeError {
    using RealtimeError::RealtimeError;
};

/// Says at which step `Error` happened, and repeats its message.
template <bool IsAlsoInner>
struct WrappingError : RealtimeError {
    explicit WrappingError(const ErrorPtr& error)
        : RealtimeError(error->what(), IsAlsoInner ? error : nullptr), Error(error) {}

    const ErrorPtr Error;
};

struct ConfigurationError : WrappingError<true> {
    using WrappingError::WrappingError;
};
struct TokenError : WrappingError<false> {
    using WrappingError::WrappingError;
};
struct RefreshError : WrappingError<true> {
    using WrappingError::WrappingError;
};
struct UnclassifiedError : WrappingError<false> {
    using WrappingError::WrappingError;
};
struct SubscriptionTokenError : WrappingError<false> {
    using WrappingError::WrappingError;
};
struct SubscriptionRefreshError : WrappingError<false> {
    using WrappingError::WrappingError;
};
struct SubscriptionSubscribeError : WrappingError<false> {
    using WrappingError::WrappingError;
};
struct SubscriptionErrorEvent : WrappingError<true> {
    using WrappingError::WrappingError;
};

/// A publish was still waiting when its subscription ended.
struct SubscriptionStateError : RealtimeError {
    explicit SubscriptionStateError(SubscriptionState state) : RealtimeError(Kiln::EnumName(state)), State(state) {}

    const SubscriptionState State;
};

/// Never reported: asking for a channel twice gives its one subscription.
struct DuplicateSubscriptionException : RealtimeError {
    DuplicateSubscriptionException() : RealtimeError("the channel has a subscription already") {}
};

}  // namespace KavriFramework
