/*
 * Turns a sprite's pixel rectangle into texture coordinates and builds the quads of a nine-part
 * stretch. `AppendSliced` runs `Cuts` on both axes, for the area to fill and again for the texture
 * coordinates, so that one grid index picks a position and the coordinates that match it. Nothing
 * is cached: each call works from the texture's current size.
 */
#include "platform/engine/render/Sprite.h"

#include <algorithm>
#include <array>

namespace Kiln {
namespace {

/// The four lines that cut a span into its two borders and its middle.
std::array<float, 4> Cuts(float start, float length, float before, float after) {
    // Borders that do not fit shrink in proportion: 15 and 5 in a length of 10 give a squeeze of
    // 0.5 and cuts at 0, 7.5, 7.5 and 10, which leaves no middle.
    const float squeeze = before + after > length && before + after > 0 ? std::max(length, 0.0f) / (before + after) : 1;
    return {start, start + before * squeeze, start + length - after * squeeze, start + length};
}

}  // namespace

Sprite::Sprite(Ref<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, SpriteBorder border)
    : texture(std::move(texture)), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit), border(border) {}

Ref<Sprite> Sprite::Of(const Ref<Texture>& texture, Vec2 pivot, float pixelsPerUnit) {
    Ref<Sprite> sprite = New<Sprite>(texture, Rect::FromCorners(Vec2(0), texture->Size()), pivot, pixelsPerUnit);
    sprite->SetName(texture->Name());
    return sprite;
}

Rect Sprite::Uv() const {
    const Texture* source = texture.Get();
    if (!source || source->Width() == 0 || source->Height() == 0) return {0, 0, 1, 1};
    const Vec2 size = source->Size();
    return {rect.x / size.x, rect.y / size.y, rect.width / size.x, rect.height / size.y};
}

void Sprite::AppendSliced(std::vector<Vertex>& quads, const Rect& area, float unitsPerPixel) const {
    // Also keeps the division by the rectangle's size below from meeting a zero.
    if (rect.IsEmpty()) return;
    const Rect uv = Uv();
    const Vec2 texel = uv.Size() / rect.Size();
    const auto xs = Cuts(area.x, area.width, border.left * unitsPerPixel, border.right * unitsPerPixel);
    const auto ys = Cuts(area.y, area.height, border.bottom * unitsPerPixel, border.top * unitsPerPixel);
    const auto us = Cuts(uv.x, uv.width, border.left * texel.x, border.right * texel.x);
    const auto vs = Cuts(uv.y, uv.height, border.bottom * texel.y, border.top * texel.y);
    const auto corner = [&](int column, int row) { return Vertex{{xs[column], ys[row], 0}, {us[column], vs[row]}}; };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Parts without extent are left out, so a sprite with no border gives a single quad.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            quads.insert(quads.end(), {corner(column, row), corner(column, row + 1), corner(column + 1, row + 1),
                                       corner(column + 1, row)});
        }
    }
}

}  // namespace Kiln
