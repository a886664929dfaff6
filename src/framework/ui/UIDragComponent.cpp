/*
 * Moves its object with the pointer, driven by the three drag slots of an `EventTriggerListener`
 * on the same object. The start of a drag fixes the offset and switches off hits, each movement
 * applies that offset, and the end switches hits on again. Listeners hear of the start before the
 * object moves, but of movement and end after it.
 */
#include "framework/ui/UIDragComponent.h"

#include "framework/ui/EventTriggerListener.h"

namespace KavriFramework {

void UIDragComponent::OnBeginDrag(const PointerEventData& eventData) {
    if (!IsActivate) return;
    OnBeginDragCallBack.Raise(eventData);
    // A listener may have destroyed this component, so nothing of it is touched before this check.
    if (!IsAlive()) return;
    SetRayCollider(false);
    const std::optional<Vec3> pointer = PointerInPlane(eventData);
    // With the object at x 120 and the pointer at 100 the offset is 20, so a pointer at 150 puts
    // the object at 170.
    _offset = IsFreedom && pointer ? GetTransform()->Position() - *pointer : Vec3(0);
    SetDraggedPosition(eventData);
}

void UIDragComponent::OnDrag(const PointerEventData& eventData) {
    if (!IsActivate) return;
    SetDraggedPosition(eventData);
    OnDragCallBack.Raise(eventData);
}

void UIDragComponent::OnEndDrag(const PointerEventData& eventData) {
    // Comes before the `IsActivate` check, so that a component switched off during a drag still
    // gets its hits back.
    SetRayCollider(true);
    if (!IsActivate) return;
    SetDraggedPosition(eventData);
    OnEndDragCallBack.Raise(eventData);
}

void UIDragComponent::OnCreate() {
    UIBehaviour::OnCreate();
    _canvasGroup = Host().GetOrAddComponent<CanvasGroup>();
    if (IsAutoActivate) IsActivate = true;
    const Ref<EventTriggerListener> listener = EventTriggerListener::Get(GetSceneObject());
    for (const EnumTouchEventType slot :
         {EnumTouchEventType::OnDragBegin, EnumTouchEventType::OnDrag, EnumTouchEventType::OnDragEnd}) {
        // This replaces handlers already in these slots.
        listener->SetEventHandle(slot, {this, &UIDragComponent::OnSlotEvent});
    }
}

void UIDragComponent::OnSlotEvent(const Ref<SceneObject>&, TouchHandleData& data, const TouchParams&) {
    if (!data.pointerEventData) return;
    switch (data.eventType) {
        case EnumTouchEventType::OnDragBegin: return OnBeginDrag(*data.pointerEventData);
        case EnumTouchEventType::OnDragEnd: return OnEndDrag(*data.pointerEventData);
        default: return OnDrag(*data.pointerEventData);
    }
}

std::optional<Vec3> UIDragComponent::PointerInPlane(const PointerEventData& eventData) {
    return GetRectTransform()->ScreenToWorld(eventData.position, eventData.pressEventCamera);
}

void UIDragComponent::SetDraggedPosition(const PointerEventData& eventData) {
    // When the pointer has no point in the plane, the object stays where it is.
    if (const std::optional<Vec3> pointer = PointerInPlane(eventData)) GetTransform()->SetPosition(*pointer + _offset);
}

// Gives back only what a drag of its own has taken away.
void UIDragComponent::SetRayCollider(bool takesHits) {
    // `exchange` stores the new state and returns the old one. If they are equal the group is left
    // alone, so disabling an object that is not being dragged keeps its settings.
    if (std::exchange(isLifted, !takesHits) == !takesHits || !_canvasGroup) return;
    _canvasGroup->SetInteractable(takesHits);
    _canvasGroup->SetBlocksRaycasts(takesHits);
}

}  // namespace KavriFramework
