#pragma once

#include "platform/engine/canvas/Selectable.h"

namespace Kiln {

/// A switch. Its `checkmark`, by default the descendant "Checkmark", is active while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value, bool notify = true);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnCreate() override;

    Event<void(bool)> onValueChanged;

private:
    bool isOn = false;
    Ref<SceneObject> checkmark;

    KILN_FIELDS(Toggle, Selectable, isOn, checkmark)
};

}  // namespace Kiln
