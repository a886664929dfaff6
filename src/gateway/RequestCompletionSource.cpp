#include "gateway/RequestCompletionSource.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {

struct RequestCompletionSource::Wait : Owner, std::enable_shared_from_this<Wait> {
    explicit Wait(std::uint32_t id) : id(id) {}

    void Arm(Seconds duration, Delegate<void(std::uint32_t)> expiry) {
        timeout = duration;
        armedAt = Clock::Now();
        onTimeOut = std::move(expiry);
        FrameLoop::On(FramePhase::Update).Add({this, &Wait::Step});
    }

    void Step() {
        const auto self = shared_from_this();
        if (!completion.IsDone() && Clock::Now() - armedAt < timeout) return;
        FrameLoop::On(FramePhase::Update).Remove({this, &Wait::Step});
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
    if (milsec >= 1 && !IsDone()) wait->Arm(milsec / 1000.0, std::move(onTimeOut));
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
