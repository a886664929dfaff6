#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/GraphicRaycaster.h"

namespace KavriFramework {

/// Reports only the front-most graphic of its canvas, and nothing when that one shows its back.
class ExtendGraphicRaycaster final : public GraphicRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Ref<Camera> TargetCamera() { return EventCamera(); }
};

}  // namespace KavriFramework
