/*
 * Turns a pointer click into `onClick`, provided that `Accepts` approves the event.
 */
#pragma once

#include "platform/engine/canvas/Selectable.h"

namespace Kiln {

class Button : public Selectable, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& eventData) override {
        if (Accepts(eventData)) onClick.Raise();
    }

    Event<void()> onClick;
};

}  // namespace Kiln
