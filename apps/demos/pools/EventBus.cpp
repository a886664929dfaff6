#include "demos/pools/EventBus.h"

#include "platform/base/FrameLoop.h"
#include "platform/engine/input/Input.h"

namespace KilnDemos {
namespace {

constexpr int kInitialPoolSize = 5;

ObjectFactoryFuncData<EventBus::EventPtr> MakeEvent() {
    const auto event = std::make_shared<DelayedEvent>();
    return {.Object = event, .ObjectPoolEvent = event.get()};
}

}  // namespace

void EventBus::OnCreate() {
    _eventPool = std::make_unique<ObjectPool<EventPtr>>(&MakeEvent, kInitialPoolSize);
}

void EventBus::OnFrame() {
    if (Input::GetMouseButtonDown(0)) SpawnEvent();
    // A completed event leaves the list, so its successor waits for the next frame.
    for (std::size_t index = 0; index < _activeEvents.size(); ++index) _activeEvents[index]->Update(FrameTime::Now());

    usedLabel->SetText(fmt::format("Total used objects: {}", _eventPool->CountUsedItems()));
    sizeLabel->SetText(fmt::format("Total objects in pool: {}", _eventPool->Count()));
}

void EventBus::SpawnEvent() {
    const EventPtr event = _eventPool->GetItem();
    event->Start(FrameTime::Now(), Delay);
    event->Triggered.Add({this, &EventBus::OnEventComplete});
    _activeEvents.push_back(event);
}

void EventBus::OnEventComplete(const EventPtr& delayedEvent) {
    delayedEvent->Triggered.Remove({this, &EventBus::OnEventComplete});
    std::erase(_activeEvents, delayedEvent);
    _eventPool->ReleaseItem(delayedEvent);
    Log::Info(
        fmt::format("Delayed event started at {:g} completed at {:g}", delayedEvent->StartTime, delayedEvent->EndTime));
}

}  // namespace KilnDemos
