#pragma once

#include <string>
#include <vector>

#include "platform/engine/render/Batcher.h"
#include "platform/engine/render/Texture.h"

namespace Kiln {

/// The edges of a picture that keep their size when it is sliced, in pixels.
struct SpriteBorder {
    bool operator==(const SpriteBorder&) const = default;

    float left = 0, top = 0, right = 0, bottom = 0;
};

/// A part of a texture; the sprites of an atlas share one. It does not own the texture.
class Sprite : public Object {
public:
    /// `rect` is in pixels from the texture's bottom-left corner, and `pivot` in fractions of it.
    Sprite(Ref<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100,
           SpriteBorder border = {});

    /// A sprite of the whole texture.
    static Ref<Sprite> Of(const Ref<Texture>& texture, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const Ref<Texture>& GetTexture() const { return texture; }
    Rect GetRect() const { return rect; }
    Vec2 Size() const { return rect.Size(); }
    Vec2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const SpriteBorder& Border() const { return border; }

    /// Its rectangle in texture coordinates.
    Rect Uv() const;

    /// Appends up to nine quads, for `Batcher::DrawQuads`, that fill the y-up `area`. A pixel of the border takes
    /// `unitsPerPixel`, or less where the area is too small.
    void AppendSliced(std::vector<Vertex>& quads, const Rect& area, float unitsPerPixel) const;

private:
    std::string name;
    Ref<Texture> texture;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit;
    SpriteBorder border;
};

}  // namespace Kiln
