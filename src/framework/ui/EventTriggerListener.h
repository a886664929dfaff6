/*
 * Passes drag, drop, scroll and move events on to the handlers kept by TouchListener, each
 * override naming its event type to Deliver.
 */
#pragma once

#include "framework/ui/TouchListener.h"

namespace KavriFramework {

/// Binds handlers to any event of an object. A drag that starts on it stays with it.
class EventTriggerListener final : public TouchListener,
                                   public IBeginDragHandler,
                                   public IDragHandler,
                                   public IEndDragHandler,
                                   public IDropHandler,
                                   public IScrollHandler,
                                   public IMoveHandler {
public:
    EventTriggerListener() : TouchListener(EventType::OnMove) {}

    // Repeated calls for one object return the same listener, so callers share its handlers. The
    // object must exist, as it is used without a check.
    static Ref<EventTriggerListener> Get(const Ref<SceneObject>& go) {
        return go->GetOrAddComponent<EventTriggerListener>();
    }

    // Implementing the drag interfaces is what keeps a drag on this object; EventButtonListener
    // leaves them out so that a list around it can take the drag.
    void OnBeginDrag(PointerEventData& eventData) override { Deliver(EventType::OnDragBegin, eventData); }
    void OnDrag(PointerEventData& eventData) override { Deliver(EventType::OnDrag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Deliver(EventType::OnDragEnd, eventData); }
    void OnDrop(PointerEventData& eventData) override { Deliver(EventType::OnDrop, eventData); }
    void OnScroll(PointerEventData& eventData) override { Deliver(EventType::OnScroll, eventData); }
    void OnMove(AxisEventData& eventData) override { Deliver(EventType::OnMove, eventData); }
};

}  // namespace KavriFramework
