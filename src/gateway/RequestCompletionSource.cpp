/*
 * Ends each call's wait once, by reply, cancel or time-out, in a Wait that the source's copies
 * share. Arming a source lists its Wait by weak reference in ArmedSources, whose frame step takes
 * out the ended and the overdue and then expires the overdue. Expiry runs the time-out callback
 * first and sets the empty result second.
 */
#include "gateway/RequestCompletionSource.h"

#include <vector>

#include "platform/base/FrameLoop.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {

struct RequestCompletionSource::Wait {
    explicit Wait(std::uint32_t id) : id(id) {}

    bool IsDue(Seconds now) const { return now - armedAt >= timeout; }

    // The callback runs while the call still counts as pending. The check is for a wait that an
    // earlier expiry in the same step has ended, or that was listed twice.
    void Expire() {
        if (completion.IsDone()) return;
        onTimeOut(id);
        completion.Set(std::nullopt);
    }

    const std::uint32_t id;
    Completion<std::optional<plexor::Reply>> completion;
    Seconds timeout = 0;
    Seconds armedAt = 0;
    Delegate<void(std::uint32_t)> onTimeOut;
};

namespace {

/// The frame's update list of armed sources: one step a frame, with one reading of the clock, drops those that have
/// ended and expires those that are due.
class ArmedSources : public Owner {
public:
    using Listed = std::weak_ptr<RequestCompletionSource::Wait>;

    ArmedSources() { FrameLoop::On(FramePhase::Update).Add({this, &ArmedSources::Step}); }

    void Add(Listed wait) { waits.push_back(std::move(wait)); }

private:
    void Step() {
        if (waits.empty()) return;
        const Seconds now = Clock::Now();
        // Gathered now and expired after the sweep, because a callback may arm another source, and
        // that would push into waits while erase_if is walking it. The strong references keep each
        // wait alive until its turn.
        std::vector<std::shared_ptr<RequestCompletionSource::Wait>> due;
        std::erase_if(waits, [&](const Listed& listed) {
            const auto wait = listed.lock();
            // Once the last copy of a source is gone its entry is dropped, and its callback never
            // runs.
            if (!wait || wait->completion.IsDone()) return true;
            if (!wait->IsDue(now)) return false;
            due.push_back(wait);
            return true;
        });
        for (const auto& wait : due) wait->Expire();
    }

    std::vector<Listed> waits;
};
PerModule<ArmedSources> armed;

struct Ended {
    Ended() { source.Cancel(); }

    RequestCompletionSource source{0};
};
PerModule<Ended> ended;

}  // namespace

RequestCompletionSource::RequestCompletionSource(std::uint32_t requestId)
    : RequestId(requestId), wait(std::make_shared<Wait>(requestId)) {}

const RequestCompletionSource& RequestCompletionSource::Empty() {
    return ended->source;
}

void RequestCompletionSource::OnTimeout(int milsec, Delegate<void(std::uint32_t)> onTimeOut) const {
    if (milsec < 1 || IsDone()) return;
    // Dividing by a double keeps fractions: 1500 gives 1.5. Armed at 12.0 s with 5000, it falls
    // due at 17.0 s. Arming again restarts the wait with the new callback.
    wait->timeout = milsec / 1000.0;
    wait->armedAt = Clock::Now();
    wait->onTimeOut = std::move(onTimeOut);
    armed->Add(wait);
}

bool RequestCompletionSource::SetResult(plexor::Reply reply) const {
    return wait->completion.Set(std::move(reply));
}

void RequestCompletionSource::Cancel() const {
    wait->completion.Set(std::nullopt);
}

bool RequestCompletionSource::IsDone() const {
    return wait->completion.IsDone();
}

bool RequestCompletionSource::await_ready() const {
    return wait->completion.await_ready();
}

void RequestCompletionSource::await_suspend(std::coroutine_handle<> waiting) const {
    wait->completion.await_suspend(waiting);
}

std::optional<plexor::Reply> RequestCompletionSource::await_resume() const {
    return wait->completion.await_resume();
}

}  // namespace KavriFramework
