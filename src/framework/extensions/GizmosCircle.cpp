#include "framework/extensions/GizmosCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KavriFramework {
namespace {

constexpr float kSmallestTheta = 0.0001f;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

}  // namespace

void GizmosCircle::OnFirstFrame() {
    if (!Transform) Transform = GetTransform();
}

void GizmosCircle::DrawGizmos(FunctionRef<void(Vec3, Vec3, Kiln::Color)> drawLine) {
    Theta = std::max(Theta, kSmallestTheta);
    const Ref<Kiln::Transform> space = Transform ? Transform : GetTransform();
    const auto pointAt = [&](float angle) {
        const float across = std::cos(angle) * Radius;
        const float along = std::sin(angle) * Radius;
        return space->TransformPoint(XyOrXz ? Vec3(across, along, 0) : Vec3(across, 0, along));
    };
    for (float step = 0; step * Theta < kFullTurn; ++step) {
        const float next = (step + 1) * Theta;
        drawLine(pointAt(step * Theta), pointAt(next < kFullTurn ? next : 0), Color);
    }
}

}  // namespace KavriFramework
