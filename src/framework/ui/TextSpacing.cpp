#include "framework/ui/TextSpacing.h"

#include <algorithm>

namespace KavriFramework {
namespace {

/// A character that begins no further right of its line's start than this begins a new line.
constexpr float kNewLineTolerance = 10;

}  // namespace

void TextSpacing::ModifyMesh(VertexList& vertices) {
    if (spacing_x == 0 && spacing_y == 0) return;
    float lineStart = 0;
    int row = -1;
    int column = 0;
    for (std::size_t first = 0; first + VERTEXT_RANGE <= vertices.size(); first += VERTEXT_RANGE, ++column) {
        const std::span character = std::span(vertices).subspan(first, VERTEXT_RANGE);
        const float left = std::ranges::min(character, {}, [](const Vertex& v) { return v.position.x; }).position.x;
        if (first == 0 || left - lineStart <= kNewLineTolerance) {
            lineStart = left;
            column = 0;
            ++row;
        }
        for (Vertex& vertex : character) vertex.position += Vec3(column, -row, 0) * Vec3(spacing_x, spacing_y, 0);
    }
}

}  // namespace KavriFramework
