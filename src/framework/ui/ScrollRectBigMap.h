#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/ScrollRect.h"

namespace KavriFramework {

/// A scroll area that follows only one finger or the left mouse button, so that two fingers are free to zoom.
class ScrollRectBigMap final : public ScrollRect {
public:
    ScrollRectBigMap() { horizontal = true; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
};

}  // namespace KavriFramework
