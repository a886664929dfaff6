#pragma once

#include "demos/Namespaces.h"
#include "demos/pools/DelayedEvent.h"
#include "platform/engine/canvas/Text.h"

namespace KilnDemos {

/// Takes a delayed event from a pool at each click, and shows the pool's counts.
class EventBus final : public Component {
public:
    using EventPtr = std::shared_ptr<DelayedEvent>;

    void SpawnEvent();
    void OnEventComplete(const EventPtr& delayedEvent);

    void OnCreate() override;
    void OnFrame() override;

    float Delay = 2;  ///< Seconds.

private:
    std::unique_ptr<ObjectPool<EventPtr>> _eventPool;
    std::vector<EventPtr> _activeEvents;
    Ref<Text> usedLabel;
    Ref<Text> sizeLabel;

    KILN_FIELDS(EventBus, Component, Delay, usedLabel, sizeLabel)
};

}  // namespace KilnDemos
