#pragma once

#include <algorithm>

#include "framework/Framework.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"

namespace KavriFramework {

/// Appends a fan of `segments` triangles around the origin of `rect`, through its left edge. `uv` is the part of the
/// texture that the whole rectangle would show.
void AddCircle(VertexList& vertices, const Rect& rect, const Rect& uv, int segments, Color32 color);

/// The four vertices of a quad.
std::array<Vertex, 4> MakeQuad(const std::array<Vec2, 4>& positions, const std::array<Vec2, 4>& uvs, Color32 color);

/// A graphic of the kind `Base`, drawn as a filled circle.
template <class Base>
class CircleGraphic : public Base {
public:
    static constexpr int FILL_PERCENT = 100;

    int Segments() const { return _segments; }
    void SetSegments(int value) { this->SetMeshProperty(_segments, value); }

    std::array<Vertex, 4> SetVbo(const std::array<Vec2, 4>& vertices, const std::array<Vec2, 4>& uvs) const {
        return MakeQuad(vertices, uvs, this->VertexColor());
    }

    float thickness = 5;  ///< Kept within the radius; a filled circle does not use it.

protected:
    virtual Rect ShownUv() const { return {0, 0, 1, 1}; }

    void OnPopulateMesh(VertexList& vertices) override {
        AddCircle(vertices, this->GetRectTransform()->GetRect(), ShownUv(), _segments, this->VertexColor());
    }

    void OnRectChanged() override {
        Base::OnRectChanged();
        thickness = std::max(0.0f, std::min(thickness, this->GetRectTransform()->Size().x / 2));
    }

private:
    int _segments = 26;

    KILN_FIELDS(CircleGraphic, Base, thickness, _segments)
};

class CircleImage final : public CircleGraphic<Image> {
protected:
    Rect ShownUv() const override { return Uv(); }
};

class CircleRawImage final : public CircleGraphic<RawImage> {};

}  // namespace KavriFramework
