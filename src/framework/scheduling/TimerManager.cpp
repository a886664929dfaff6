#include "framework/scheduling/TimerManager.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions/DebugManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {
namespace {

struct TimerItem {
    void Run(Seconds now);
    bool IsLive() const { return isRegistered && callback; }

    TimerKey objectItem;
    Seconds currentTime;
    Seconds delayTime;
    Action callback;
    bool isAutoUnRegister;
    bool isRegistered = true;
};

using TimerList = std::vector<std::shared_ptr<TimerItem>>;

struct Timers {
    Seconds time = 0;
    /// In order of registration. Entries that are no longer live leave it at the next tick.
    TimerList timerList;
    /// Lends its storage to each tick's snapshot.
    TimerList spare;
};

PerModule<Timers> timers;

void TimerItem::Run(Seconds now) {
    const Seconds elapsed = now - currentTime + kTimeRounding;
    if (elapsed < delayTime) return;
    if (isAutoUnRegister) isRegistered = false;
    const double periods = std::floor(elapsed / delayTime);
    double fired = 0;
    do {
        callback();
    } while (++fired < periods && IsLive());
    currentTime += periods * delayTime;
}

TimerItem* FindLive(const TimerKey& key) {
    const auto found = std::ranges::find_if(
        timers->timerList, [&](const auto& timer) { return timer->IsLive() && timer->objectItem == key; });
    return found != timers->timerList.end() ? found->get() : nullptr;
}

}  // namespace

void TimerManager::Register(TimerKey objectItem, Seconds delayTime, Action callback, bool isAutoUnRegister) {
    if (!(delayTime > 0))
        return DebugManager::LogError("Register fail! delayTime is unusable, It needs to be greater than 0.");
    if (IsRegistered(objectItem)) return;
    timers->timerList.push_back(std::make_shared<TimerItem>(
        TimerItem{std::move(objectItem), timers->time, delayTime, std::move(callback), isAutoUnRegister}));
}

void TimerManager::UnRegister(const TimerKey& objectItem) {
    if (TimerItem* timer = FindLive(objectItem)) timer->isRegistered = false;
}

void TimerManager::UnAllRegister() {
    for (const auto& timer : std::exchange(timers->timerList, {})) timer->isRegistered = false;
}

bool TimerManager::IsRegistered(const TimerKey& objectItem) {
    return FindLive(objectItem) != nullptr;
}

bool TimerManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::TimerManager;
    FrameLoop::DueTimesAsked().Add({this, &TimerManager::AddDueTimes});
    return TreeNode::Init(parameter);
}

bool TimerManager::Run() {
    if (!TreeNode::Run()) return false;
    timers->time = FrameTime::Now();
    std::erase_if(timers->timerList, [](const auto& timer) { return !timer->IsLive(); });
    TimerList snapshot = std::move(timers->spare);
    snapshot = timers->timerList;

    bool succeeded = true;
    for (const auto& timer : snapshot) {
        if (isDispose) break;
        try {
            timer->Run(timers->time);
        } catch (...) {
            DebugManager::LogFailure(NodeName() + ".Run() error:");
            succeeded = false;
        }
    }
    isDispose = false;
    snapshot.clear();
    timers->spare = std::move(snapshot);
    return succeeded;
}

void TimerManager::AddDueTimes(DueTimes& due) const {
    for (const auto& timer : timers->timerList) {
        if (timer->IsLive()) due.AtGameTime(timer->currentTime + timer->delayTime);
    }
}

bool TimerManager::Dispose(bool isForceClearAll) {
    UnAllRegister();
    isDispose = true;
    return TreeNode::Dispose(isForceClearAll);
}

}  // namespace KavriFramework
