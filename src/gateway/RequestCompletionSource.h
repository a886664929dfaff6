#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/Framework.h"
#include "platform/base/Completion.h"
#include "plexor/client.pb.h"

namespace KavriFramework {

/// One call's wait for its reply. It ends once: with the reply, or with nothing when it is cancelled, as a time-out
/// and a cleared call are. Copies share it. Main thread only.
class RequestCompletionSource {
public:
    explicit RequestCompletionSource(std::uint32_t requestId);

    /// Ended with nothing already: what a call gives that could not be sent.
    static const RequestCompletionSource& Empty();

    /// `milsec` from now it calls `onTimeOut(RequestId)` and cancels itself; below 1 arms nothing. There is no timer:
    /// an armed source is an item of the frame's update list, which notices the time-out on the first frame at or
    /// after it, and drops the source as soon as it has ended.
    void OnTimeout(int milsec, Delegate<void(std::uint32_t)> onTimeOut) const;

    /// False when it had ended already.
    bool SetResult(plexor::Reply reply) const;
    void Cancel() const;
    bool IsDone() const;

    /// Awaiting it gives the reply, or nothing when it was cancelled.
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting) const;
    std::optional<plexor::Reply> await_resume() const;

    std::uint32_t RequestId;

    /// What the copies share, and the frame's update list holds while it is armed.
    struct Wait;

private:
    std::shared_ptr<Wait> wait;
};

}  // namespace KavriFramework
