/*
 * Turns a list of points into textured quads and hands them to the batcher. RibsAlong first
 * reduces the line to ribs: a fan of them for each end and each corner, with straight stretches
 * left as the gap between two fans. DrawWith then joins neighbouring ribs by three strips, a solid
 * one between two that fade out. Rib ends are kept in half widths and scaled only while drawing.
 */
#include "platform/engine/render/LineRenderer.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

constexpr int kStepsPerQuarterTurn = 6;
constexpr float kShortestSegment = 1e-5f;
/// In half widths; a sharper turn overlaps a little instead of growing a spike.
constexpr float kLongestMitre = 2;

/// A cut across the band. Its ends lie at `centre` plus `left` and `right` half widths.
struct Rib {
    Vec3 centre;
    Vec2 left, right;
    float distance;  ///< Along the line from its first point.
};

Vec2 LeftOf(Vec2 direction) {
    return {-direction.y, direction.x};
}

// Counterclockwise for positive angles: (1, 0) turned by a quarter turn gives (0, 1).
Vec2 Turned(Vec2 vector, float radians) {
    return vector * std::cos(radians) + LeftOf(vector) * std::sin(radians);
}

// All ribs share the centre and only their ends move. At the start the angle runs from -90 to 0
// degrees: both ends begin together at the tip behind the centre, with a distance of -radius, and
// open to the full width. The end cap runs from 0 to 90 degrees and closes again.
void AddCap(std::vector<Rib>& ribs, Vec3 centre, Vec2 direction, float distance, float radius, bool atStart) {
    for (int step = 0; step <= kStepsPerQuarterTurn; ++step) {
        const int towardTip = atStart ? step - kStepsPerQuarterTurn : step;
        const float angle = glm::half_pi<float>() * static_cast<float>(towardTip) / kStepsPerQuarterTurn;
        const Vec2 side = LeftOf(direction);
        ribs.push_back({centre, Turned(side, -angle), Turned(-side, angle), distance + std::sin(angle) * radius});
    }
}

/// The inner edge stays at the mitre point while the outer one swings round.
void AddCorner(std::vector<Rib>& ribs, Vec3 centre, Vec2 in, Vec2 out, float distance) {
    // Signed: positive for a left turn, whose inner edge is the left one.
    const float turn = std::atan2(glm::dot(LeftOf(in), out), glm::dot(in, out));
    // A turn of 90 degrees gives 1 / cos(45°), about 1.41 half widths; from 120 degrees on the cap
    // of 2 holds.
    const float mitreLength = 1 / std::max(std::cos(turn / 2), 1 / kLongestMitre);
    const Vec2 mitre = Turned(LeftOf(in), turn / 2) * mitreLength;
    // The added 1 keeps the division below valid for a straight corner; a quarter turn takes 7
    // steps.
    const int steps = 1 + static_cast<int>(std::abs(turn) / glm::half_pi<float>() * kStepsPerQuarterTurn);
    for (int step = 0; step <= steps; ++step) {
        const Vec2 swung = Turned(LeftOf(in), turn * static_cast<float>(step) / static_cast<float>(steps));
        ribs.push_back(turn > 0 ? Rib{centre, mitre, -swung, distance} : Rib{centre, swung, -mitre, distance});
    }
}

std::vector<Rib> RibsAlong(std::vector<Vec3> points, float radius) {
    // Depth is ignored, since a direction exists only in the plane. The negated test also counts a
    // NaN distance as coinciding, so no such point reaches normalize.
    const auto coincide = [](Vec3 a, Vec3 b) { return !(glm::distance(Vec2(a), Vec2(b)) > kShortestSegment); };
    points.erase(std::unique(points.begin(), points.end(), coincide), points.end());
    if (points.size() < 2) return {};

    const auto direction = [&](size_t from) { return glm::normalize(Vec2(points[from + 1] - points[from])); };
    std::vector<Rib> ribs;
    AddCap(ribs, points.front(), direction(0), 0, radius, true);
    float distance = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        distance += glm::distance(Vec2(points[i - 1]), Vec2(points[i]));
        // Only inner points have a direction on both sides.
        if (i + 1 < points.size()) AddCorner(ribs, points[i], direction(i - 1), direction(i), distance);
    }
    AddCap(ribs, points.back(), direction(points.size() - 2), distance, radius, false);
    return ribs;
}

}  // namespace

void LineRenderer::DrawWith(Batcher& batcher, const Mat4& model, Color tint) {
    const float radius = width / 2;
    const std::vector<Rib> ribs = RibsAlong(points, radius);
    if (ribs.empty() || radius <= 0) return;

    // A fringe of one pixel fades out on either side, which smooths the edges.
    const Mat4 matrix = model * PointsToLocal();
    // One pixel in the units of the points. The limit of one radius keeps the inner edges of a
    // very thin line from crossing its centre.
    const float fringe = std::min(radius, 1 / batcher.PixelsPerUnit(matrix));
    const auto across = [&](const Rib& rib, int lane) {
        const bool onLeft = lane < 2;
        const bool outermost = lane == 0 || lane == 3;
        // The fade straddles the true edge: radius 0.05 and fringe 0.01 put its borders at 0.055
        // and 0.045.
        const Vec2 offset = (onLeft ? rib.left : rib.right) * (radius + (outermost ? fringe : -fringe) / 2);
        // The caps reach one radius beyond both ends, so the shift makes the first tip 0 and the
        // last 1.
        const float u = (rib.distance + radius) / (ribs.back().distance + radius);
        return Vertex{rib.centre + Vec3(offset, 0), {u, onLeft ? 1 : 0}, {255, 255, 255, uint8_t(outermost ? 0 : 255)}};
    };
    quads.clear();
    for (size_t i = 1; i < ribs.size(); ++i) {
        for (int lane = 0; lane < 3; ++lane) {
            quads.insert(quads.end(), {across(ribs[i - 1], lane), across(ribs[i - 1], lane + 1),
                                       across(ribs[i], lane + 1), across(ribs[i], lane)});
        }
    }
    batcher.DrawQuads(quads, matrix, {.material = SharedMaterial().Get(), .tint = color * tint});
}

std::optional<Renderer::Bounds> LineRenderer::LocalBounds() const {
    if (points.size() < 2) return std::nullopt;
    Bounds bounds{points[0], points[0]};
    for (const Vec3 point : points) bounds = {glm::min(bounds.least, point), glm::max(bounds.greatest, point)};
    const Vec3 margin(width / 2, width / 2, 0);
    const Mat4 toLocal = PointsToLocal();
    return Bounds{toLocal * Vec4(bounds.least - margin, 1), toLocal * Vec4(bounds.greatest + margin, 1)};
}

Mat4 LineRenderer::PointsToLocal() const {
    return worldSpace ? Host().RawTransform().WorldToLocal() : Mat4(1);
}

}  // namespace Kiln
