/*
 * Flips a state on an accepted click and shows it through the checkmark.
 */
#include "platform/engine/canvas/Toggle.h"

namespace Kiln {

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn == value) return;
    isOn = value;
    // Comes before the event, so listeners find the checkmark already switched.
    if (checkmark) checkmark->SetActive(isOn);
    if (notify) onValueChanged.Raise(isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (Accepts(eventData)) SetIsOn(!isOn);
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    if (!checkmark) checkmark = FindDescendant("Checkmark");
    // SetIsOn returns early for an unchanged state, so the initial one is applied here.
    if (checkmark) checkmark->SetActive(isOn);
}

}  // namespace Kiln
