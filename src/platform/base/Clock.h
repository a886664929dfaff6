#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Delegate.h"

namespace Kiln {

using Seconds = double;

/// Times are sums of frame lengths, which can fall short of a round time by a rounding error: whatever waits for a
/// moment takes one this close to it as reached, lest it slip by a whole frame (a fifth of a second in the lobby), and
/// times this close count as one. A frame's scaled length is a float (`FrameTime::Delta`), so a tween's sum of
/// hundreds of them may be off by a microsecond or more. A timer may run this early, which a count over a window of
/// time allows for.
inline constexpr Seconds kTimeRounding = 1e-5;

/// A clock that the host supplies in place of the real one. It must be readable from any thread.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual Seconds Monotonic() const = 0;
    virtual std::int64_t WallMs() const = 0;

    /// The frame thread is blocked and has nothing to do: let others work, or else move time on.
    virtual void Advance(Seconds step) = 0;
};

/// All time, monotonic and wall. Any thread.
namespace Clock {

/// Monotonic, since the module was created.
Seconds Now();

/// Since the Unix epoch.
std::int64_t WallMs();

/// What to add to the wall time to get local time, in seconds.
int LocalOffsetSeconds();

/// True under a `TimeSource`: no I/O thread runs then, and the host pumps `Background` between frames.
bool IsStepped();

/// For a blocking wait: lets a stepped clock move on. Does nothing under the real one.
void Advance(Seconds step);

}  // namespace Clock

/// A call that waits on the `Clock`. It runs on the main thread, early in the first frame at or after its time, and
/// is cancelled when this handle is destroyed or assigned to. May be started and cancelled on any thread.
class ClockTimer {
public:
    ClockTimer() = default;
    ClockTimer(ClockTimer&& other) noexcept : id(std::exchange(other.id, 0)) {}
    ClockTimer& operator=(ClockTimer&& other) noexcept;
    ~ClockTimer() { Cancel(); }

    [[nodiscard]] static ClockTimer After(Seconds delay, Action callback);

    /// Periods missed during a stall give one call, not several.
    [[nodiscard]] static ClockTimer Every(Seconds period, Action callback);

    void Cancel();
    bool IsPending() const;

    /// Lets the timer go on without this handle; only its delegate's owner can stop it then.
    void Detach() { id = 0; }

    /// Runs the timers that are due, earliest first.
    static void RunDue();

    /// When the earliest timer due at `from` or later is due; none while there is none.
    static std::optional<Seconds> NextDue(Seconds from);

private:
    std::uint64_t id = 0;
};

}  // namespace Kiln
