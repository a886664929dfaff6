#pragma once

#include "games/zambo/ui/Panels.h"
#include "platform/engine/canvas/Button.h"

namespace Zambo {

/// A button whose object shrinks while it is pressed.
class BtnCommon final : public Button {
public:
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    /// Back to its full size at once.
    void ResetScale();

private:
    void ScaleTo(float scale);

    Tween scaling;
};

}  // namespace Zambo
