#pragma once

#include <mutex>
#include <vector>

#include "games/quillon/view/DateTimeUtils.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// The one-second tick behind every countdown. It follows the real clock, does not stop while the game is paused, and
/// after a stall delivers the ticks that were missed one after another.
class TimeHelper : public MonoSingle<TimeHelper> {
public:
    /// Takes the time at which the tick was due.
    using ElspsedEventHander = Delegate<void(LocalDateTime)>;

    /// Subscribing and unsubscribing are safe on any thread; subscribers run on the main thread, in order.
    class Subscribers {
    public:
        void Add(const ElspsedEventHander& subscriber);
        void Remove(const ElspsedEventHander& subscriber);

    private:
        friend class TimeHelper;
        std::vector<ElspsedEventHander> Snapshot();

        std::mutex mutex;
        std::vector<ElspsedEventHander> list;
    };

    void OnCreate() override;

    Subscribers ElspsedCall;

private:
    void Schedule();
    void Tick();

    ClockTimer timer;
    Seconds nextTick = 0;
};

}  // namespace QuillonApp
