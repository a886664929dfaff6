/*
 * Places a sprite around its pivot and hands it to the batcher, as one rectangle at the sprite's
 * own size or as sliced quads once a size is set.
 */
#include "platform/engine/render/SpriteRenderer.h"

namespace Kiln {

Vec2 SpriteRenderer::Size() const {
    return size != Vec2(0) || !sprite ? size : sprite->Size() / sprite->PixelsPerUnit();
}

// Needs a sprite, which the callers check first. A pivot of 0.5 and an extent of 2 give -1 to 1.
Rect SpriteRenderer::Area() const {
    const Vec2 extent = Size();
    const Vec2 pivot = sprite->Pivot();
    return {-pivot.x * extent.x, -pivot.y * extent.y, extent.x, extent.y};
}

void SpriteRenderer::DrawWith(Batcher& batcher, const Mat4& model, Color tint) {
    if (!sprite || !sprite->GetTexture()) return;
    const Paint paint{.texture = sprite->GetTexture().Get(), .material = SharedMaterial().Get(), .tint = color * tint};
    if (size == Vec2(0)) return batcher.DrawRect(Area(), sprite->Uv(), model, paint);
    slices.clear();
    sprite->AppendSliced(slices, Area(), 1 / sprite->PixelsPerUnit());
    batcher.DrawQuads(slices, model, paint);
}

std::optional<Renderer::Bounds> SpriteRenderer::LocalBounds() const {
    if (!sprite || color.a <= 0) return std::nullopt;
    const Rect area = Area();
    return Bounds{{area.Min(), 0}, {area.Max(), 0}};
}

}  // namespace Kiln
