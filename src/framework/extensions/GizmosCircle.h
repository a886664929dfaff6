#pragma once

#include "framework/Framework.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// Marks a circle for a developer's view of the scene. The player's cameras never draw it.
class GizmosCircle : public Component {
public:
    void OnFirstFrame() override;

    /// Hands each line of the outline to that view, in world space.
    void DrawGizmos(FunctionRef<void(Vec3 from, Vec3 to, Kiln::Color color)> drawLine);

    /// In whose local space the circle lies; its own when empty.
    Ref<Kiln::Transform> Transform;
    float Radius = 1;
    /// The step between points, in radians.
    float Theta = 0.1f;
    Kiln::Color Color{0, 1, 0, 1};
    /// True for the XY plane, false for XZ.
    bool XyOrXz = true;

    KILN_FIELDS(GizmosCircle, Component, Transform, Radius, Theta, Color, XyOrXz)
};

}  // namespace KavriFramework
