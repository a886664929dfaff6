#pragma once

#include "platform/engine/scene/Math.h"

namespace Kiln {

/// A matrix taken apart: scale, then rotation, then translation.
struct Pose {
    /// Shear is dropped, and a reflection becomes a negative X scale. A flattened matrix yields no rotation.
    static Pose Of(const Mat4& matrix);

    Vec3 position{0};
    Quat rotation = kNoRotation;
    Vec3 scale{1};
};

}  // namespace Kiln
