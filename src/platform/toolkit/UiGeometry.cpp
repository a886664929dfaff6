#include "platform/toolkit/UiGeometry.h"

#include <cmath>

namespace Kiln {

UiMatrix UiMatrix::Pose(Vec2 shift, float degrees, Vec2 scale) {
    const float cosine = degrees == 0 ? 1 : std::cos(glm::radians(degrees));
    const float sine = degrees == 0 ? 0 : std::sin(glm::radians(degrees));
    return {{cosine * scale.x, sine * scale.x}, {-sine * scale.y, cosine * scale.y}, shift};
}

Vec2 UiMatrix::Apply(Vec2 point) const {
    return {origin.x + right.x * point.x + down.x * point.y, origin.y + right.y * point.x + down.y * point.y};
}

Rect UiMatrix::BoundsOf(const Rect& rect) const {
    const Vec2 reach = glm::abs(right) * (rect.width / 2) + glm::abs(down) * (rect.height / 2);
    const Vec2 centre = Apply(rect.Center());
    return Rect::FromCorners(centre - reach, centre + reach);
}

UiMatrix UiMatrix::operator*(const UiMatrix& inner) const {
    const UiMatrix linear{right, down};
    return {linear.Apply(inner.right), linear.Apply(inner.down), Apply(inner.origin)};
}

std::optional<UiMatrix> UiMatrix::Inverse() const {
    const float determinant = right.x * down.y - right.y * down.x;
    if (std::abs(determinant) < 1e-10f) return std::nullopt;
    UiMatrix inverse{Vec2(down.y, -right.y) / determinant, Vec2(-down.x, right.x) / determinant};
    inverse.origin = -inverse.Apply(origin);
    return inverse;
}

Mat4 UiMatrix::ToMat4() const {
    return {right.x, right.y, 0, 0, down.x, down.y, 0, 0, 0, 0, 1, 0, origin.x, origin.y, 0, 1};
}

}  // namespace Kiln
