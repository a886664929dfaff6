/*
 * Shows a TextBlock as a renderer: Block() copies the label's fields into the block before each
 * use, and BoxToLocal carries the result from y-down pixels to y-up local units.
 */
#include "platform/engine/text/TextRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {

void TextRenderer::DrawWith(Batcher& batcher, const Mat4& model, Color tint) {
    Block().Draw(batcher, model * BoxToLocal(), {.material = SharedMaterial().Get(), .tint = tint});
}

std::optional<Renderer::Bounds> TextRenderer::LocalBounds() const {
    if (text.empty() || color.a <= 0) return std::nullopt;
    const Rect area = Block().Bounds();
    const Mat4 toLocal = BoxToLocal();
    // Flipping y swaps top and bottom, so the area's lower left corner becomes the minimum.
    return Bounds{toLocal * Vec4(area.x, area.Max().y, 0, 1), toLocal * Vec4(area.Max().x, area.y, 0, 1)};
}

const TextBlock& TextRenderer::Block() const {
    // The block's setters ignore equal values, so copying unchanged fields costs no new layout.
    block.SetText(text);
    block.SetBox(box);
    block.SetStyle({.font = font,
                    .size = fontSize,
                    .color = color,
                    .fontStyle = fontStyle,
                    .align = align,
                    .verticalAlign = verticalAlign,
                    .overflow = overflow,
                    .markup = richText ? Markup::Angle : Markup::None,
                    .outlineWidth = outlineWidth,
                    .outlineColor = outlineColor});
    return block;
}

Mat4 TextRenderer::BoxToLocal() const {
    // The translation applies first: in a box of 200 by 100 at 100 pixels per unit, the top left
    // corner goes to (-100, -50), then to (-1, 0.5).
    return glm::translate(glm::scale(Mat4(1), Vec3(1, -1, 1) / pixelsPerUnit), Vec3(-box / 2.0f, 0));
}

}  // namespace Kiln
