#pragma once

#include "platform/engine/scene/Math.h"

namespace Kiln {

/// A map of the plane: where the two unit vectors and the origin go.
struct UiMatrix {
    static UiMatrix Translation(Vec2 shift) { return {.origin = shift}; }

    /// Scales, then turns clockwise, then shifts.
    static UiMatrix Pose(Vec2 shift, float degrees, Vec2 scale);

    Vec2 Apply(Vec2 point) const;
    Rect BoundsOf(const Rect& rect) const;
    UiMatrix operator*(const UiMatrix& inner) const;

    /// None when it flattens the plane.
    std::optional<UiMatrix> Inverse() const;
    Mat4 ToMat4() const;

    Vec2 right{1, 0};
    Vec2 down{0, 1};
    Vec2 origin{0, 0};
};

struct UiEdges {
    Vec2 Near() const { return {left, top}; }
    Vec2 Far() const { return {right, bottom}; }
    Vec2 Total() const { return Near() + Far(); }

    float left = 0, top = 0, right = 0, bottom = 0;
};

/// Also the index of that coordinate in a `Vec2`.
enum UiAxis { kUiHorizontal = 0, kUiVertical = 1 };

}  // namespace Kiln
