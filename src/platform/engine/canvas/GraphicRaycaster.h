#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/engine/input/Raycaster.h"

namespace Kiln {

class Canvas;
class Graphic;

/// Lets the canvas of its object take pointer events: it reports every graphic under the pointer.
class GraphicRaycaster : public Raycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Ref<Camera> EventCamera() override;

    /// Whether a graphic that shows its back cannot be hit.
    bool ignoreReversedGraphics = true;

    KILN_FIELDS(GraphicRaycaster, Component, ignoreReversedGraphics)

protected:
    /// Visits, front first and until `visit` answers false, the drawn hit targets whose rectangle holds the point
    /// and whose filter lets it through. Nothing for a point outside the view.
    void VisitGraphicsAt(Vec2 screenPoint, FunctionRef<bool(Graphic& graphic, int depth)> visit);

    /// Appends the hit, unless the graphic is reversed or lies behind the camera.
    void AppendHit(Graphic& graphic, int depth, Vec2 screenPoint, std::vector<RaycastResult>& resultAppendList);
};

}  // namespace Kiln
