#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/base/Clock.h"
#include "platform/base/Event.h"

namespace Kiln {

/// The steps of a frame, in order.
enum class FramePhase {
    Posted,      ///< Calls posted to the main thread, clock timers, the host's texts.
    Input,       ///< Raw input, then pointer routing.
    Operations,  ///< Asynchronous loads and package operations.
    FirstFrame,  ///< `Component::OnFirstFrame`.
    Update,      ///< `Component::OnFrame`.
    Routines,    ///< Routines whose wait is over.
    Animation,   ///< Tweens, animators, transitions, particles, sound.
    LateUpdate,  ///< `Component::OnLateFrame`.
    Layout,
    Draw,
    EndOfFrame,  ///< `Component::OnEndOfFrame` and routines that await `EndOfFrame`; the picture can be read here.
    Boundary,    ///< Scene changes; destruction follows.
};

/// The earliest moments at which something waits to run, in game time (as `FrameTime::Now`) and on the `Clock`. Only
/// moments from `since` on count: what was due before has had its frame.
struct DueTimes {
    void AtGameTime(Seconds time) {
        if (time >= sinceGameTime) gameTime = std::min(gameTime, time);
    }
    void AtClock(Seconds time) {
        if (time >= sinceClock) clock = std::min(clock, time);
    }

    Seconds sinceGameTime = -std::numeric_limits<Seconds>::infinity();
    Seconds sinceClock = -std::numeric_limits<Seconds>::infinity();
    Seconds gameTime = std::numeric_limits<Seconds>::infinity();
    Seconds clock = std::numeric_limits<Seconds>::infinity();
};

namespace FrameLoop {

/// Raised once a frame. Main thread only.
Event<void()>& On(FramePhase phase);

/// Raised with true when the app goes to the background, and with false when it returns.
Event<void(bool)>& PauseChanged();

/// Raised once, when shutdown begins and everything still works.
Event<void()>& Quitting();

void RunFrame();

/// While paused, frames run only the `Posted` phase, and game time stands still.
void SetPaused(bool paused);
bool IsPaused();

/// Frames a second; 0 or less means the default of 60.
void SetTargetFrameRate(int rate);
int TargetFrameRate();

/// Where timers of higher layers add when they are next due, for `TimeToNextFrame`. Main thread only.
Event<void(DueTimes&)>& DueTimesAsked();

/// From the start of the frame that has just run until the next one is due: a frame period, or less below 30 frames a
/// second, where the first wait or timer that falls due within the period brings the frame forward to its moment. So
/// no wait is late by more than a thirtieth of a second, though the idle lobby draws five frames a second.
Seconds TimeToNextFrame();

}  // namespace FrameLoop

/// Game time: it stands still within a frame and moves by at most 0.5 s between two. Main thread only.
namespace FrameTime {

Seconds Now();  ///< Scaled.
float Delta();  ///< Scaled.
Seconds UnscaledNow();
float UnscaledDelta();
std::int64_t FrameCount();
float Scale();
void SetScale(float scale);

}  // namespace FrameTime
}  // namespace Kiln
