#pragma once

#include "realtime/Listeners.h"

namespace KavriFramework {

/// A client's subscription to one channel. Any thread; no call blocks. Once its client is gone, it does nothing.
class Subscription {
public:
    virtual ~Subscription() = default;

    /// While the client is not connected, the request waits for the connection.
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;

    /// Waits, for at most the client's time-out, until the channel is subscribed.
    virtual void Publish(std::string data, ResultCallback<PublishResult> cb) = 0;

    virtual SubscriptionState GetState() const = 0;
    virtual const std::string& GetChannel() const = 0;
    virtual const std::shared_ptr<SubscriptionEventListener>& GetListener() const = 0;
};

}  // namespace KavriFramework
