#pragma once

#include "framework/Framework.h"
#include "platform/base/Runtime.h"
#include "platform/engine/canvas/ScrollRect.h"

namespace KavriFramework {

/// A scroll area that follows only one finger or the left mouse button, so that two fingers are free to zoom.
class ScrollRectBigMap final : public ScrollRect {
public:
    ScrollRectBigMap() { horizontal = true; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    /// Whether a drag goes on to the scroll area: on a phone while fewer than two fingers are down, on a Windows
    /// desktop while the left button is held, and on any other desktop never. The end of a drag always goes on.
    static bool PassesDrag(PlatformKind platform, DesktopSystem system, bool isLeftButtonHeld, int touchCount);
};

}  // namespace KavriFramework
