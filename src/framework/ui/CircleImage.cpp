/*
 * Builds the vertices of a filled circle out of quads, each folded into a triangle by using the
 * centre for two corners.
 */
#include "framework/ui/CircleImage.h"

#include <cmath>

namespace KavriFramework {

std::array<Vertex, 4> MakeQuad(const std::array<Vec2, 4>& positions, const std::array<Vec2, 4>& uvs, Color32 color) {
    std::array<Vertex, 4> quad;
    for (std::size_t corner = 0; corner < quad.size(); ++corner) {
        quad[corner] = {Vec3(positions[corner], 0), uvs[corner], color};
    }
    return quad;
}

void AddCircle(VertexList& vertices, const Rect& rect, const Rect& uv, int segments, Color32 color) {
    if (rect.IsEmpty() || segments <= 0) return;
    const auto uvAt = [&](Vec2 point) { return uv.Min() + uv.Size() * (point / rect.Size() + 0.5f); };
    const Vec2 centre{};
    Vec2 previous = centre;
    // Makes segments + 1 passes: the first starts at the centre, so its quad has no area and only
    // sets the first rim point.
    for (int index = 0; index <= segments; ++index) {
        const float angle = glm::radians(360.0f) * static_cast<float>(index) / static_cast<float>(segments);
        // With rect.x = -50 and a width of 100, angle 0 gives (-50, 0), which uvAt maps to -50 /
        // 100 + 0.5 = 0, the left edge of uv.
        const Vec2 point = rect.x * Vec2(std::cos(angle), std::sin(angle));
        AddQuad(vertices, MakeQuad({previous, point, centre, centre},
                                   {uvAt(previous), uvAt(point), uvAt(centre), uvAt(centre)}, color));
        previous = point;
    }
}

}  // namespace KavriFramework
