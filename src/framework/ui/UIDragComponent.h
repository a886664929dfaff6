#pragma once

#include "framework/ui/TouchHandle.h"
#include "platform/engine/canvas/CanvasGroup.h"

namespace KavriFramework {

/// Lets the user drag its object. Meanwhile the object takes no hits, so that what lies under it can get the drop.
class UIDragComponent final : public UIBehaviour {
public:
    void OnBeginDrag(const PointerEventData& eventData);
    void OnDrag(const PointerEventData& eventData);
    void OnEndDrag(const PointerEventData& eventData);

    void OnCreate() override;
    void OnDisable() override { SetRayCollider(true); }

    bool IsFreedom = true;  ///< Whether it keeps its offset from the pointer, rather than jumping to it.
    bool IsAutoActivate = false;
    bool IsActivate = false;

    Event<void(const PointerEventData&)> OnBeginDragCallBack;
    Event<void(const PointerEventData&)> OnDragCallBack;
    Event<void(const PointerEventData&)> OnEndDragCallBack;

private:
    void OnSlotEvent(const Ref<SceneObject>& listener, TouchHandleData& data, const TouchParams& params);
    std::optional<Vec3> PointerInPlane(const PointerEventData& eventData);
    void SetDraggedPosition(const PointerEventData& eventData);
    void SetRayCollider(bool takesHits);

    Vec3 _offset{};
    Ref<CanvasGroup> _canvasGroup;
    bool isLifted = false;

    KILN_FIELDS(UIDragComponent, Component, IsFreedom, IsAutoActivate, IsActivate)
};

}  // namespace KavriFramework
