/*
 * Recolours a range of vertices by a linear blend between two colours, according to where each
 * vertex lies within the mesh.
 */
#include "framework/ui/GradientEffect.h"

#include <algorithm>

namespace KavriFramework {
namespace {

Color32 Blend(Color32 first, Color32 second, float fraction) {
    const auto channel = [&](float from, float to) { return static_cast<std::uint8_t>(from + (to - from) * fraction); };
    return {channel(first.r, second.r), channel(first.g, second.g), channel(first.b, second.b),
            channel(first.a, second.a)};
}

}  // namespace

void GradientEffect::ApplyGradient(VertexList& vertexList, std::size_t start, std::size_t end) const {
    end = std::min(end, vertexList.size());
    // Also keeps an empty list away from minmax, which needs at least one element.
    if (start >= end) return;
    const auto along = [this](const Vertex& vertex) { return IsVertical ? vertex.position.y : vertex.position.x; };
    // Measured over the whole list, not just the range, so ranges coloured separately fit into one
    // blend. With y from -50 to 50, a vertex at 0 gets the fraction 0.5.
    const auto [lowest, highest] = std::ranges::minmax(vertexList, {}, along);
    const float extent = along(highest) - along(lowest);
    const Color32 first = Color32::From(IsVertical ? bottomColor : leftColor);
    const Color32 second = Color32::From(IsVertical ? topColor : rightColor);
    for (Vertex& vertex : std::span(vertexList).subspan(start, end - start)) {
        vertex.color = Blend(first, second, extent > 0 ? (along(vertex) - along(lowest)) / extent : 0);
    }
}

}  // namespace KavriFramework
