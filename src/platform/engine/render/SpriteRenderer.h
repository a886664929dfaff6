#pragma once

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"

namespace Kiln {

/// A sprite in the world, with its pivot at the object's origin.
class SpriteRenderer : public Renderer {
public:
    const Ref<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value) { SetVisibleValue(sprite, std::move(value)); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { SetVisibleValue(color, value); }

    /// In local units. Zero: the sprite's own size; otherwise it is stretched, keeping its border.
    void SetSize(Vec2 value) { SetVisibleValue(size, value); }
    Vec2 Size() const;

    void DrawWith(Batcher& batcher, const Mat4& model, Color tint) override;
    std::optional<Bounds> LocalBounds() const override;

private:
    Rect Area() const;

    Ref<Sprite> sprite;
    Color color;
    Vec2 size{0};
    std::vector<Vertex> slices;

    KILN_FIELDS(SpriteRenderer, Renderer, sprite, color, size)
};

}  // namespace Kiln
