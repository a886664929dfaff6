/*
 * Runs the frames and keeps game time, all in one `Loop` per module. `RunFrame` moves time on
 * first, then runs posted calls, clock timers and the phases in order, and collects destroyed
 * objects last, so everything within a frame reads the same time. `TimeToNextFrame` then says how
 * long after `lastFrame` the next frame should start. `SetPaused` cuts frames down to their first
 * phase and restarts the measuring of time.
 */
#include "platform/base/FrameLoop.h"

#include <algorithm>
#include <array>

#include "platform/base/Object.h"
#include "platform/base/PerModule.h"
#include "platform/base/Preferences.h"
#include "platform/base/Task.h"
#include "platform/base/Threads.h"

namespace Kiln {
namespace {

constexpr Seconds kLongestStep = 0.5;
constexpr int kDefaultFrameRate = 60;
/// At this rate and above, a wait is late by at most one short frame, and the frames stay evenly spaced.
constexpr int kRateThatWaitsKeep = 30;
/// A wait that fell due during the frame brings the next one this close; one due before it began, by more than this,
/// has been served or never will be (its owner has stopped ticking), and must not run the frames at once and for ever.
constexpr Seconds kShortestFrame = 0.001;
// Rests on `Boundary` being the last phase: one added after it would neither get an event nor be
// run.
constexpr int kPhaseCount = static_cast<int>(FramePhase::Boundary) + 1;

struct Loop {
    std::array<Event<void()>, kPhaseCount> phases;
    Event<void(bool)> pauseChanged;
    Event<void()> quitting;
    Event<void(DueTimes&)> dueTimesAsked;
    bool paused = false;
    int targetFrameRate = kDefaultFrameRate;

    Seconds lastFrame = Clock::Now();
    Seconds now = 0;
    Seconds unscaledNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    std::int64_t frameCount = 0;
};
PerModule<Loop> loop;

void AdvanceTime(Loop& state) {
    const Seconds now = Clock::Now();
    // After a stall of 2 s time moves by 0.5 s, and a clock that went back moves it by 0.
    const Seconds step = std::clamp(now - std::exchange(state.lastFrame, now), 0.0, kLongestStep);
    state.unscaledNow += step;
    state.now += step * state.scale;
    state.unscaledDelta = static_cast<float>(step);
    state.delta = static_cast<float>(step * state.scale);
    ++state.frameCount;
}

}  // namespace

Event<void()>& FrameLoop::On(FramePhase phase) {
    return loop->phases[static_cast<std::size_t>(phase)];
}

Event<void(bool)>& FrameLoop::PauseChanged() {
    return loop->pauseChanged;
}

Event<void()>& FrameLoop::Quitting() {
    return loop->quitting;
}

void FrameLoop::RunFrame() {
    Loop& state = *loop;
    if (!state.paused) AdvanceTime(state);
    MainThread::RunPosted();
    ClockTimer::RunDue();
    // Read after the posted calls and timers, so a pause set by one of them already shortens this
    // frame. One set inside a phase waits for the next.
    const int phaseCount = state.paused ? 1 : kPhaseCount;
    for (int index = 0; index < phaseCount; ++index) {
        const auto phase = static_cast<FramePhase>(index);
        state.phases[index].Raise();
        // Routines resume after the phase's own listeners have run.
        if (phase == FramePhase::Routines || phase == FramePhase::EndOfFrame) {
            FrameWait::ResumeDue(phase == FramePhase::EndOfFrame);
        }
    }
    ObjectTable::Collect();
}

void FrameLoop::SetPaused(bool paused) {
    if (std::exchange(loop->paused, paused) == paused) return;
    // Time spent in the background must not count as a step; without this the first frame back
    // would jump by up to 0.5 s.
    loop->lastFrame = Clock::Now();
    loop->pauseChanged.Raise(paused);
    // Saved after the listeners have run, so that what they store on a pause is written too.
    if (paused) Preferences::Save();
}

bool FrameLoop::IsPaused() {
    return loop->paused;
}

void FrameLoop::SetTargetFrameRate(int rate) {
    loop->targetFrameRate = rate > 0 ? rate : kDefaultFrameRate;
}

int FrameLoop::TargetFrameRate() {
    return loop->targetFrameRate;
}

Event<void(DueTimes&)>& FrameLoop::DueTimesAsked() {
    return loop->dueTimesAsked;
}

Seconds FrameLoop::TimeToNextFrame() {
    Loop& state = *loop;
    const Seconds period = 1.0 / state.targetFrameRate;
    if (state.targetFrameRate >= kRateThatWaitsKeep || state.paused) return period;

    // The margin is in clock time, so for game time it is scaled: at scale 0.5, 1 ms becomes 0.5
    // ms.
    DueTimes due{.sinceGameTime = state.now - kShortestFrame * state.scale,
                 .sinceClock = state.lastFrame - kShortestFrame};
    FrameWait::AddDueTimes(due);
    if (const auto clockTimer = ClockTimer::NextDue(due.sinceClock)) due.AtClock(*clockTimer);
    state.dueTimesAsked.Raise(due);
    Seconds soonest = due.clock;
    // Turns game time into clock time. With the last frame at 10 s, game time 4 s and scale 0.5, a
    // wait due at 4.05 s falls at 10.1 s. At scale 0 no game wait comes due, and the division must
    // be avoided.
    if (state.scale > 0) soonest = std::min(soonest, state.lastFrame + (due.gameTime - state.now) / state.scale);
    const Seconds untilDue = soonest - state.lastFrame;
    // With nothing waiting, `untilDue` is infinite and the full period holds.
    if (!(untilDue < period)) return period;
    // Never earlier than 1 ms from now: if a wait fell due 20 ms into a frame that has taken 30
    // ms, the answer is 31 ms.
    return std::max(untilDue, Clock::Now() - state.lastFrame + kShortestFrame);
}

Seconds FrameTime::Now() {
    return loop->now;
}

float FrameTime::Delta() {
    return loop->delta;
}

Seconds FrameTime::UnscaledNow() {
    return loop->unscaledNow;
}

float FrameTime::UnscaledDelta() {
    return loop->unscaledDelta;
}

std::int64_t FrameTime::FrameCount() {
    return loop->frameCount;
}

float FrameTime::Scale() {
    return loop->scale;
}

void FrameTime::SetScale(float scale) {
    // A negative scale would run game time backwards, so it becomes 0.
    loop->scale = std::max(scale, 0.0F);
}

}  // namespace Kiln
