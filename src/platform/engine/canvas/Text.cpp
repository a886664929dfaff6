#include "platform/engine/canvas/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/text/Fonts.h"

namespace Kiln {

Vec2 Text::PreferredSize(float maxWidth) {
    // Rounded up, so that a box of this size never breaks a line for want of a fraction.
    return glm::ceil(Block().Measure(std::max(maxWidth, 0.0f)));
}

const TextBlock& Text::Block() {
    block.SetText(text);
    block.SetStyle(Style());
    block.SetBox(glm::max(GetRectTransform()->Size(), Vec2(0)));
    return block;
}

void Text::Draw(Batcher& batcher, const DrawState& state) {
    if (text.empty() || Alpha() <= 0) return;
    if (std::exchange(meshFontRevision, Fonts::Revision()) != Fonts::Revision() && !Mesh().empty()) SetVerticesDirty();
    if (!Mesh().empty()) return Graphic::Draw(batcher, state);

    const Rect rect = GetRectTransform()->GetRect();
    const Mat4 toWorld = state.adjustment * Host().RawTransform().LocalToWorld();
    const Mat4 yDown = glm::scale(glm::translate(toWorld, {rect.x, rect.Max().y, 0}), {1, -1, 1});
    Block().Draw(batcher, yDown,
                 {.material = GetMaterial().Get(), .tint = state.tint.WithAlpha(state.tint.a * Alpha())});
}

// Only an effect needs the mesh. Without one the block draws itself, with glyphs that suit its size on the screen.
void Text::OnPopulateMesh(VertexList& vertices) {
    if (!Host().RawComponent<MeshEffect>()) return;
    const Rect rect = GetRectTransform()->GetRect();
    Block().AppendTriangles(vertices, {rect.x, rect.Max().y}, CanvasScaleFactor());
    for (Vertex& vertex : vertices) vertex.color = Color32::From(vertex.color.ToColor() * Color{1, 1, 1, Alpha()});
    meshFontRevision = Fonts::Revision();
}

Texture* Text::MainTexture() {
    return Fonts::AtlasTexture();
}

void Text::OnTextChanged() {
    SetVerticesDirty();
    Canvas::MarkLayoutDirty();
}

// The alpha is left to the drawing, so that a fade lays nothing out.
TextStyle Text::Style() const {
    return {.font = font,
            .size = fontSize,
            .color = GetColor().WithAlpha(1),
            .fontStyle = fontStyle,
            .align = align,
            .verticalAlign = verticalAlign,
            .wrap = wrap,
            .overflow = overflow,
            .markup = richText ? Markup::Angle : Markup::None,
            .lineSpacing = lineSpacing,
            .letterSpacing = letterSpacing,
            .outlineWidth = outlineWidth,
            .outlineColor = outlineColor,
            .shadowOffset = shadowOffset,
            .shadowColor = shadowColor};
}

}  // namespace Kiln
