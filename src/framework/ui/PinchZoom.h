#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/ScrollRect.h"
#include "platform/engine/render/Camera.h"

namespace KavriFramework {

/// Scales its rectangle by two fingers or the wheel: around the touched point while it is larger than its parent, and
/// otherwise around its centre. Fingers that move apart make it smaller.
class PinchZoom final : public UIBehaviour {
public:
    /// Applies this frame's pinch or wheel movement.
    void Zoom();

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;

    bool IsActive = true;
    float zoomSpeedPinch = 0.001f;            ///< Scale for each pixel of finger distance.
    float zoomSpeedMouseScrollWheel = 0.05f;  ///< Scale for each wheel step.
    float zoomMin = 0.1f;
    float zoomMax = 1;
    int type = 1;              ///< 1 zooms in the late phase of the frame, 2 in the ordinary one, any other never.
    Ref<Camera> ScreenCamera;  ///< Empty: the main camera.
    Ref<ScrollRect> ParentScrollRect;

    KILN_FIELDS(PinchZoom, Component, IsActive, zoomSpeedPinch, zoomSpeedMouseScrollWheel, zoomMin, zoomMax, type,
                ScreenCamera)

private:
    bool IsLargerThanParent();
    Vec2 PivotAt(Vec2 screenPoint);
};

}  // namespace KavriFramework
