#pragma once

#include "demos/Namespaces.h"
#include "framework/pools/ObjectPool.h"
#include "platform/base/Clock.h"
#include "platform/base/Event.h"

namespace KilnDemos {

/// A plain pooled object that fires once its delay has passed. Times are game time.
class DelayedEvent final : public IObjectPoolEvent, public std::enable_shared_from_this<DelayedEvent> {
public:
    void Start(Seconds time, Seconds delay) {
        StartTime = time;
        _delay = delay;
    }

    void Update(Seconds time) {
        if (time - StartTime <= _delay) return;
        EndTime = time;
        Trigger();
    }

    void Trigger() { Triggered.Raise(shared_from_this()); }

    void OnSpawnObjectEvent() override { Log::Info("激活延迟对象"); }
    void OnReleaseObjectEvent() override { Log::Info("释放延迟对象"); }

    Event<void(const std::shared_ptr<DelayedEvent>&)> Triggered;
    Seconds StartTime = 0;
    Seconds EndTime = 0;

private:
    Seconds _delay = 0;
};

}  // namespace KilnDemos
