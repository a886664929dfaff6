/*
 * Plain functions without state of their own; the spring's velocity lives with the caller between
 * steps.
 */
#include "platform/engine/canvas/ScrollMath.h"

#include <algorithm>
#include <cmath>

namespace Kiln::ScrollMath {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The exact solution of the spring: (distance + drift * t) * exp(-rate * t).
    const float rate = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-rate * deltaTime);
    const float distance = current - target;
    const float drift = velocity + rate * distance;
    const float remaining = (distance + drift * deltaTime) * decay;
    // A change of sign means the step went through the target, so it lands there and the velocity
    // is dropped.
    const bool passed = remaining * distance < 0;
    velocity = passed ? 0 : (velocity - rate * drift * deltaTime) * decay;
    return passed ? target : target + remaining;
}

float RubberDelta(float overstretch, float viewSize) {
    constexpr float kGive = 0.55f;
    if (viewSize <= 0) return 0;
    // Approaches the view size but never reaches it: a pull of 100 in a view of 100 moves about
    // 35.
    return std::copysign((1 - 1 / (std::abs(overstretch) * kGive / viewSize + 1)) * viewSize, overstretch);
}

Rect PadToView(Rect content, Vec2 viewSize, Vec2 contentPivot) {
    const Vec2 missing = glm::max(viewSize - content.Size(), Vec2(0));
    // A pivot of 0 puts all the growth at the far end, a pivot of 1 at the near end.
    const Vec2 min = content.Min() - missing * contentPivot;
    return {min.x, min.y, content.width + missing.x, content.height + missing.y};
}

Vec2 OffsetToCover(const Rect& content, const Rect& view) {
    constexpr float kTolerance = 0.01f;  // Bounds come through world space, and so are never exact.
    Vec2 offset{};
    for (const int axis : {0, 1}) {
        const float gapAtMin = content.Min()[axis] - view.Min()[axis];
        const float gapAtMax = view.Max()[axis] - content.Max()[axis];
        // With the view from 0 to 100, content from -150 to 80 must move by 20. If both edges show
        // a gap, the lower one decides.
        if (gapAtMin > kTolerance) {
            offset[axis] = -gapAtMin;
        } else if (gapAtMax > kTolerance) {
            offset[axis] = gapAtMax;
        }
    }
    return offset;
}

}  // namespace Kiln::ScrollMath
