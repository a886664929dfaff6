/*
 * Measures distances in one plane, finds points along a line and logs signed angles. Vectors too
 * short to have a direction give zero rather than a division by zero.
 */
#include "framework/extensions/VectorExtension.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace KavriFramework::VectorExtension {
namespace {

constexpr float kShortestDirection = 1e-5f;
constexpr float kSmallestLengthProduct = 1e-15f;

Vec3 UnitOrZero(Vec3 vector) {
    const float length = glm::length(vector);
    return length > kShortestDirection ? vector / length : Vec3(0);
}

float UnsignedDegrees(Vec3 a, Vec3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < kSmallestLengthProduct) return 0;
    // Rounding can carry the quotient just past 1 or -1, where acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

float DistanceXz(Vec3 a, Vec3 b, float offset) {
    return std::hypot(a.x - b.x, a.z - b.z) - offset;
}

float DistanceXy(Vec3 a, Vec3 b, float offset) {
    return std::hypot(a.x - b.x, a.y - b.y) - offset;
}

Vec3 GetBetweenPoint(Vec3 start, Vec3 end, float percent) {
    // `percent` is a fraction: 0.25 over a length of 8 goes 2 from `start`, and 1.5 goes past
    // `end`.
    return GetForwardPoint(start, end, glm::distance(start, end) * percent);
}

Vec3 GetForwardPoint(Vec3 start, Vec3 end, float distance) {
    return start + UnitOrZero(end - start) * distance;
}

void GetAngle(Vec3 a, Vec3 b) {
    const float angle = UnsignedDegrees(a, b);
    const Vec3 axis = UnitOrZero(glm::cross(a, b));
    const auto signedAngle = [&](Vec3 from, Vec3 to) {
        // The axis is a x b, so swapping the two turns the sign over. Parallel vectors leave a
        // zero axis, and both angles come out positive.
        return glm::dot(axis, glm::cross(UnitOrZero(from), UnitOrZero(to))) >= 0 ? angle : -angle;
    };
    Log::Info(fmt::format("b -> a :{}", signedAngle(a, b)));
    Log::Info(fmt::format("a -> b :{}", signedAngle(b, a)));
}

}  // namespace KavriFramework::VectorExtension
