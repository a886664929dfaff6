#include "platform/engine/tween/TweenPath.h"

#include <algorithm>

namespace Kiln {
namespace {

Vec3 CatmullRom(Vec3 before, Vec3 from, Vec3 to, Vec3 after, float t) {
    const Vec3 square = 2.0f * before - 5.0f * from + 4.0f * to - after;
    const Vec3 cube = 3.0f * (from - to) + after - before;
    return from + 0.5f * t * (to - before + t * (square + t * cube));
}

}  // namespace

TweenPath::TweenPath(const std::vector<Vec3>& points, PathKind kind, int resolution) {
    Extend(points.at(0));
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 from = points[i - 1];
        const Vec3 to = points[i];
        if (kind == PathKind::CatmullRom) {
            const Vec3 before = i >= 2 ? points[i - 2] : 2.0f * from - to;
            const Vec3 after = i + 1 < points.size() ? points[i + 1] : 2.0f * to - from;
            for (int piece = 1; piece < resolution; ++piece)
                Extend(CatmullRom(before, from, to, after, static_cast<float>(piece) / static_cast<float>(resolution)));
        }
        Extend(to);
    }
}

void TweenPath::Extend(Vec3 point) {
    distances.push_back(corners.empty() ? 0 : distances.back() + glm::distance(corners.back(), point));
    corners.push_back(point);
}

Vec3 TweenPath::At(float fraction) const {
    const float distance = std::max(fraction, 0.0f) * distances.back();
    const auto next = std::ranges::upper_bound(distances, distance);
    if (next == distances.end()) return corners.back();
    const auto i = static_cast<size_t>(next - distances.begin());
    return glm::mix(corners[i - 1], corners[i], (distance - distances[i - 1]) / (distances[i] - distances[i - 1]));
}

}  // namespace Kiln
