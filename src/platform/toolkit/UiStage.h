#pragma once

#include <vector>

#include "platform/engine/input/EventHandlers.h"
#include "platform/engine/input/Raycaster.h"
#include "platform/engine/render/Drawable.h"
#include "platform/toolkit/UiPointers.h"

namespace Kiln {

class UiRoot;
struct VisibleObject;

/// Joins the root to the engine: its camera draws the tree, and the event system brings it the pointers that nothing
/// in front of that camera takes.
class UiStage final : public Raycaster,
                      public Drawable,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
public:
    /// On a persistent object of its own.
    static Ref<UiStage> Create(const Ref<UiRoot>& root);

    /// Lists the named objects and the texts that are on screen.
    static void Inspect(std::vector<VisibleObject>& objects);

    Ref<Camera> EventCamera() override { return camera; }
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    std::optional<DrawOrder> OrderIn(const Camera* asking) const override;
    void Draw(Batcher& batcher) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnDrag(PointerEventData& eventData) override;

private:
    static void InspectChildren(const UiComponent& component, const std::string& path, Rect window,
                                std::vector<VisibleObject>& objects);
    Vec2 RootPoint(const PointerEventData& eventData) const;

    Ref<UiRoot> root;
    Ref<Camera> camera;
    UiPointers pointers;
};

}  // namespace Kiln
