/*
 * Signals once a second against a fixed schedule: each due time is the last due time plus one
 * interval, so late timers do not add up to a drift. `Tick` catches up on what is overdue and then
 * `Schedule` sets the next timer.
 */
#include "games/quillon/view/TimeHelper.h"

#include <algorithm>

#include "platform/base/Guard.h"

namespace QuillonApp {
namespace {

constexpr Seconds kInterval = 1;

}  // namespace

void TimeHelper::Subscribers::Add(const ElspsedEventHander& subscriber) {
    const std::scoped_lock lock(mutex);
    list.push_back(subscriber);
}

void TimeHelper::Subscribers::Remove(const ElspsedEventHander& subscriber) {
    const std::scoped_lock lock(mutex);
    const auto last = std::find(list.rbegin(), list.rend(), subscriber);
    // A reverse iterator's `base` lies one past its element, hence the step. Of equal subscribers
    // just the latest goes.
    if (last != list.rend()) list.erase(std::next(last).base());
}

std::vector<TimeHelper::ElspsedEventHander> TimeHelper::Subscribers::Snapshot() {
    const std::scoped_lock lock(mutex);
    std::erase_if(list, [](const ElspsedEventHander& subscriber) { return !subscriber; });
    // Callers run the copy outside the lock, so a subscriber may add or remove during its call.
    return list;
}

void TimeHelper::OnCreate() {
    MonoSingle::OnCreate();
    nextTick = Clock::Now() + kInterval;
    Schedule();
}

void TimeHelper::Schedule() {
    timer = ClockTimer::After(nextTick - Clock::Now(), {this, &TimeHelper::Tick});
}

void TimeHelper::Tick() {
    do {
        const std::chrono::duration<double> late(Clock::Now() - nextTick);
        // Due at 10.0 but run at 12.3, the loop signals 10, 11 and 12, then waits 0.7 for 13.
        const LocalDateTime signalTime = DateTimeUtils::Now() - std::chrono::round<std::chrono::milliseconds>(late);
        nextTick += kInterval;
        for (const ElspsedEventHander& subscriber : ElspsedCall.Snapshot())
            Guard("TimeHelper.ElspsedCall()", [&] { subscriber(signalTime); });
    } while (IsAlive() && nextTick <= Clock::Now());
    Schedule();
}

}  // namespace QuillonApp
