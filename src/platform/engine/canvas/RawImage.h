#pragma once

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace Kiln {

/// Shows a texture, or a part of one; without one, a rectangle of its colour.
class RawImage : public Graphic {
public:
    Ref<Texture> GetTexture() const { return texture; }
    void SetTexture(const Ref<Texture>& value) { SetMeshProperty(texture, value); }

    /// The size in screen pixels at which it draws a texture, by which a picture can be decoded no larger.
    PictureSize DrawnSize();

    /// In fractions of the texture, from its bottom left.
    Rect UvRect() const { return uvRect; }
    void SetUvRect(const Rect& value) { SetMeshProperty(uvRect, value); }

protected:
    void OnPopulateMesh(VertexList& vertices) override;
    Texture* MainTexture() override { return texture.Get(); }

private:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    KILN_FIELDS(RawImage, Graphic, texture, uvRect)
};

}  // namespace Kiln
