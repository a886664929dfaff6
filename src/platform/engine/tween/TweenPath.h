#pragma once

#include <vector>

#include "platform/engine/scene/Math.h"

namespace Kiln {

enum class PathKind { Linear, CatmullRom };

/// A line through points that is travelled at constant speed.
class TweenPath {
public:
    /// A curve is cut into `resolution` straight pieces between two points. `points` must not be empty.
    TweenPath(const std::vector<Vec3>& points, PathKind kind, int resolution = 10);

    /// The point at this share of the length, clamped to the ends.
    Vec3 At(float fraction) const;

private:
    void Extend(Vec3 point);

    std::vector<Vec3> corners;
    std::vector<float> distances;
};

}  // namespace Kiln
