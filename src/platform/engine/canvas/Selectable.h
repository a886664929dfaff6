#pragma once

#include "platform/engine/canvas/UIBehaviour.h"
#include "platform/engine/input/EventHandlers.h"

namespace Kiln {

/// A widget that can be pressed. Its object and all below it dip and darken under the finger and fade while it is not
/// interactable; that is only how they are drawn, so scales and colours remain free for others to animate.
/// An object with nothing to hit gets a clear image.
class Selectable : public UIBehaviour,
                   public IDrawScope,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    /// Also false below a canvas group that is not interactable.
    bool IsInteractable() const;
    void SetInteractable(bool value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}

    void BeginDraw(Batcher& batcher, DrawState& state) override;
    void OnCreate() override;
    void OnDisable() override;

    float pressedScale = 0.95f;  ///< 1 for no dip. What is as large as a backdrop never dips.
    Color pressedTint{0.88f, 0.88f, 0.88f, 1};
    Color disabledTint{1, 1, 1, 0.45f};

protected:
    /// Whether the event is one to act on: of the left button, while interactable.
    bool Accepts(const PointerEventData& eventData) const;

private:
    void SetPressed(bool value);
    /// 0 at rest, 1 fully down.
    float PressDepth() const;

    bool interactable = true;
    bool pressed = false;
    float depthAtChange = 0;
    Seconds changeTime = 0;

    KILN_FIELDS(Selectable, Component, interactable, pressedScale, pressedTint, disabledTint)
};

}  // namespace Kiln
