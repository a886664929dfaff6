#pragma once

#include "platform/engine/render/Renderer.h"

namespace Kiln {

/// A band with round ends and corners through a list of points, flat in the XY plane. The texture coordinate u runs
/// from 0 at its start to 1 at its end. It does not overlap itself at corners.
class LineRenderer : public Renderer {
public:
    const std::vector<Vec3>& Points() const { return points; }
    /// In world space, unless the layout clears `worldSpace`.
    void SetPoints(std::vector<Vec3> value) { SetVisibleValue(points, std::move(value)); }
    float Width() const { return width; }
    void SetWidth(float value) { SetVisibleValue(width, value); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { SetVisibleValue(color, value); }

    void DrawWith(Batcher& batcher, const Mat4& model, Color tint) override;
    std::optional<Bounds> LocalBounds() const override;

private:
    Mat4 PointsToLocal() const;

    std::vector<Vec3> points;
    float width = 0.1f;
    Color color;
    bool worldSpace = true;
    std::vector<Vertex> quads;

    KILN_FIELDS(LineRenderer, Renderer, points, width, color, worldSpace)
};

}  // namespace Kiln
