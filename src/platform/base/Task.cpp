/*
 * Runs coroutines as routines and resumes them when what they await is over. Starting a routine
 * runs it at once until it first suspends. A Resumer then records the suspended handle in the
 * current routine under a new wait number, and frame waits queue up until ResumeDue finds them
 * over. Continue drives a routine, and Finish ends it, hands its failure to Guard and wakes those
 * that joined it.
 */
#include "platform/base/Task.h"

#include <algorithm>
#include <map>

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

struct PendingWait {
    Resumer resumer;
    FrameWait wait;
    std::int64_t sinceFrame;
};

struct Routines {
    std::uint64_t lastId = 0;
    // Owns the unfinished routines, while a Routine handle refers to them weakly. Ids ascend, so
    // the last entry is the newest.
    std::map<std::uint64_t, std::shared_ptr<RoutineState>> live;
    RoutineState* current = nullptr;
    std::vector<PendingWait> waits;
};
PerModule<Routines> routines;

}  // namespace

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    static std::shared_ptr<RoutineState> Make(Task<> task, Liveness owner) {
        auto state = std::make_shared<RoutineState>();
        state->id = ++routines->lastId;
        // Read before the task is moved into the state; the first Continue() resumes it.
        state->waiting = task.handle;
        state->task.emplace(std::move(task));
        state->owner = std::move(owner);
        routines->live.emplace(state->id, state);
        return state;
    }

    void Continue() {
        if (running) {
            // What it has just begun to wait for is over already: go on once the suspension is complete.
            continueAgain = true;
            return;
        }
        // Keeps this state alive when Finish() takes it out of the table.
        const auto self = shared_from_this();
        running = true;
        // Restored after the loop, because one routine may start or resume another in the middle
        // of its own run.
        RoutineState* outer = std::exchange(routines->current, this);
        // Runs once, and again if a nested Continue() set the flag meanwhile. A stop or a dead
        // owner ends the loop.
        for (continueAgain = true; std::exchange(continueAgain, false) && !stopped && owner.IsAlive();) {
            // Cleared before resuming, because the coroutine stores its next handle here when it
            // suspends again.
            std::exchange(waiting, nullptr).resume();
        }
        routines->current = outer;
        running = false;
        if (stopped || !owner.IsAlive() || task->handle.done()) Finish();
    }

    void Stop() {
        if (std::exchange(stopped, true)) return;
        // A running routine is only marked, since its coroutine is still executing; Continue()
        // finishes it after it suspends.
        if (!running) Finish();
    }

    void Finish() {
        const auto self = shared_from_this();
        stopped = true;
        if (Routines* table = routines.IfCreated()) table->live.erase(id);
        Guard("Routine", [&] { task->handle.promise().RethrowFailure(); });
        // The failure above is read from the task's promise, so the task must last until then. It
        // is gone before the joiners go on.
        task.reset();
        for (const Resumer& joiner : std::exchange(joiners, {})) joiner.Resume();
    }

    std::uint64_t id = 0;
    std::optional<Task<>> task;
    Liveness owner;
    std::coroutine_handle<> waiting;
    // The number of the latest wait. A Resumer that carries an older one does nothing, so a wait
    // cannot be resumed twice.
    unsigned wait = 0;
    bool running = false;
    bool continueAgain = false;
    bool stopped = false;
    std::vector<Resumer> joiners;
};

TaskPromiseBase::FinalAwaiter TaskPromiseBase::final_suspend() const noexcept {
    // The end of a nested task is a wait of its caller, so a stopped routine goes no further.
    const bool goesOn = continuation && !routines->current->stopped && routines->current->owner.IsAlive();
    // The no-op handle returns control to Continue(), which then finishes the routine. An
    // outermost task has no continuation and ends this way too.
    return {goesOn ? continuation : std::noop_coroutine()};
}

void TaskPromiseBase::unhandled_exception() noexcept {
    failure = std::current_exception();
}

void TaskPromiseBase::RethrowFailure() const {
    if (failure) std::rethrow_exception(failure);
}

Routine Routine::Start(Task<> task, Liveness owner) {
    const auto state = RoutineState::Make(std::move(task), std::move(owner));
    Routine routine;
    routine.state = state;
    state->Continue();
    return routine;
}

void Routine::Stop() const {
    if (const auto live = state.lock()) live->Stop();
}

bool Routine::IsRunning() const {
    const auto live = state.lock();
    return live && !live->stopped;
}

Routine::Awaiter Routine::operator co_await() const {
    return {*this};
}

void Routine::Awaiter::await_suspend(std::coroutine_handle<> waiting) const {
    routine.state.lock()->joiners.emplace_back(waiting);
}

void Routine::StopAll() {
    while (!routines->live.empty()) {
        const auto newest = routines->live.rbegin()->second;
        // Erased here because Stop() merely marks a running routine, which would otherwise stay in
        // the table and keep this loop going.
        routines->live.erase(newest->id);
        newest->Stop();
    }
    routines->waits.clear();
}

Routine RoutineSet::Start(Task<> task) {
    std::erase_if(routines, [](const Routine& routine) { return !routine.IsRunning(); });
    const auto state = RoutineState::Make(std::move(task), {});
    Routine routine;
    routine.state = state;
    // Added before the first run, so that a StopAll() called by the task itself reaches it.
    routines.push_back(routine);
    state->Continue();
    return routine;
}

void RoutineSet::StopAll() {
    if (routines.empty()) return;
    // Newest first and all marked beforehand, so that none goes on because one that it awaits has ended.
    std::vector<std::shared_ptr<RoutineState>> waiting;
    for (const Routine& routine : std::exchange(routines, {})) {
        const auto state = routine.state.lock();
        // A running routine is marked but not collected, since its own Continue() finishes it.
        if (state && !std::exchange(state->stopped, true) && !state->running) waiting.push_back(state);
    }
    std::for_each(waiting.rbegin(), waiting.rend(), [](const auto& state) { state->Finish(); });
}

Resumer::Resumer(std::coroutine_handle<> waiting) {
    // A Resumer can be made from a handle only while a routine is running, because it attaches to
    // the current one.
    RoutineState& current = *routines->current;
    current.waiting = waiting;
    state = current.weak_from_this();
    wait = ++current.wait;
}

bool Resumer::IsWaiting() const {
    const auto live = state.lock();
    return live && !live->stopped && live->wait == wait;
}

void Resumer::Resume() const {
    if (!IsWaiting()) return;
    const auto live = state.lock();
    // Spends this resumer and its copies before the routine runs on.
    ++live->wait;
    live->Continue();
}

void Resumer::Abandon() const {
    if (IsWaiting()) state.lock()->Stop();
}

bool Resumer::HasLostOwner() const {
    const auto live = state.lock();
    return live && !live->owner.IsAlive();
}

namespace {

bool IsOver(const PendingWait& pending) {
    const std::int64_t frames = FrameTime::FrameCount() - pending.sinceFrame;
    switch (pending.wait.kind) {
        // WaitFrames(2) begun in frame 10 is over from frame 12.
        case FrameWait::Kind::Frames: return static_cast<double>(frames) >= pending.wait.until;
        // The frame check keeps a wait of zero seconds from ending in the frame in which it began.
        case FrameWait::Kind::ScaledTime: return frames > 0 && FrameTime::Now() + kTimeRounding >= pending.wait.until;
        case FrameWait::Kind::RealTime: return frames > 0 && Clock::Now() + kTimeRounding >= pending.wait.until;
        case FrameWait::Kind::Condition: return pending.wait.condition();
        case FrameWait::Kind::EndOfFrame: return true;
    }
    return false;
}

}  // namespace

void FrameWait::await_suspend(std::coroutine_handle<> waiting) const {
    routines->waits.push_back({Resumer(waiting), *this, FrameTime::FrameCount()});
}

void FrameWait::ResumeDue(bool endOfFrame) {
    std::vector<PendingWait>& waits = routines->waits;
    // The count is fixed beforehand, so that waits added by resumed routines are left for a later
    // call.
    for (std::size_t index = 0, count = waits.size(); index < count; ++index) {
        if ((waits[index].wait.kind == Kind::EndOfFrame) != endOfFrame) continue;
        // Copied, because a resumed routine may append to the list and move its elements.
        const Resumer resumer = waits[index].resumer;
        if (!resumer.IsWaiting()) continue;
        bool over = false;
        // A dead owner or a condition that throws stops the routine instead of resuming it.
        if (resumer.HasLostOwner() || !Guard("WaitUntil()", [&] { over = IsOver(waits[index]); })) resumer.Abandon();
        if (over) resumer.Resume();
    }
    std::erase_if(waits, [](const PendingWait& pending) { return !pending.resumer.IsWaiting(); });
}

void FrameWait::AddDueTimes(DueTimes& due) {
    for (const PendingWait& pending : routines->waits) {
        if (!pending.resumer.IsWaiting()) continue;
        // Only timed waits have a due time to report.
        if (pending.wait.kind == Kind::ScaledTime) due.AtGameTime(pending.wait.until);
        if (pending.wait.kind == Kind::RealTime) due.AtClock(pending.wait.until);
    }
}

FrameWait NextFrame() {
    return WaitFrames(1);
}

FrameWait WaitFrames(int count) {
    // A count of zero or less still waits for one frame.
    return {FrameWait::Kind::Frames, static_cast<double>(std::max(count, 1))};
}

FrameWait EndOfFrame() {
    return {FrameWait::Kind::EndOfFrame};
}

FrameWait Wait(Seconds scaled) {
    // The deadline is fixed when Wait() is called: at game time 10, Wait(2.5) is due at 12.5.
    return {FrameWait::Kind::ScaledTime, FrameTime::Now() + scaled};
}

FrameWait WaitRealtime(Seconds real) {
    return {FrameWait::Kind::RealTime, Clock::Now() + real};
}

FrameWait WaitUntil(Delegate<bool()> condition) {
    return {FrameWait::Kind::Condition, 0, std::move(condition)};
}

}  // namespace Kiln
