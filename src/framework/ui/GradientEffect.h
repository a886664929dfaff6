#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/Graphic.h"

namespace KavriFramework {

/// Replaces the colours of its graphic's vertices by a blend across their bounds. A mesh without extent along the
/// blend takes the bottom or left colour.
class GradientEffect final : public MeshEffect {
public:
    void ModifyMesh(VertexList& vertices) override { ApplyGradient(vertices, 0, vertices.size()); }

    /// Recolours the vertices from `start` up to, but without, `end`.
    void ApplyGradient(VertexList& vertexList, std::size_t start, std::size_t end) const;

    bool IsVertical = true;
    Color topColor = Color::White();
    Color bottomColor = Color::Black();
    Color leftColor = Color::White();
    Color rightColor = Color::Black();

    KILN_FIELDS(GradientEffect, Component, IsVertical, topColor, bottomColor, leftColor, rightColor)
};

}  // namespace KavriFramework
