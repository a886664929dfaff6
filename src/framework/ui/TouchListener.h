#pragma once

#include <map>

#include "framework/ui/TouchHandle.h"
#include "platform/engine/input/EventHandlers.h"

namespace KavriFramework {

/// What `EventButtonListener` and `EventTriggerListener` share: a slot of handlers for each event type, and the
/// pointer and selection events.
class TouchListener : public Component,
                      public IPointerClickHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public ISelectHandler,
                      public IUpdateSelectedHandler,
                      public IDeselectHandler {
public:
    using EventType = EnumTouchEventType;

    /// Replaces the slot's handlers, or adds one after them. A type that the listener does not take is ignored.
    void SetEventHandle(EventType type, const OnTouchEventHandle& handle, TouchParams params = {});
    void AddEventHandle(EventType type, const OnTouchEventHandle& handle, TouchParams params = {});

    /// Null until a handler has been given for that type. It lasts as long as the listener.
    TouchHandle* Slot(EventType type);

    void OnPointerClick(PointerEventData& eventData) override { Deliver(EventType::OnClick, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { Deliver(EventType::OnDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Deliver(EventType::OnUp, eventData); }
    void OnPointerEnter(PointerEventData& eventData) override { Deliver(EventType::OnEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { Deliver(EventType::OnExit, eventData); }
    void OnSelect(BaseEventData& eventData) override { Deliver(EventType::OnSelect, AxisEventData{eventData}); }
    void OnDeselect(BaseEventData& eventData) override { Deliver(EventType::OnDeSelect, AxisEventData{eventData}); }
    void OnUpdateSelected(BaseEventData& eventData) override {
        Deliver(EventType::OnUpdateSelect, AxisEventData{eventData});
    }

protected:
    explicit TouchListener(EventType lastTaken) : lastType(lastTaken) {}

    template <class Data>
    void Deliver(EventType type, const Data& eventData) {
        if (TouchHandle* slot = Slot(type)) slot->CallEventHandle(GetSceneObject(), eventData);
    }

private:
    bool Takes(EventType type) const { return type >= EventType::OnClick && type <= lastType; }

    EventType lastType;
    std::map<EventType, TouchHandle> slots;
};

}  // namespace KavriFramework
