#pragma once

#include "platform/engine/render/Renderer.h"
#include "platform/engine/text/TextBlock.h"

namespace Kiln {

/// A text label in the world, in a box centred on the object's origin. Lengths are in pixels, `pixelsPerUnit` of which
/// make one local unit, as for a sprite.
class TextRenderer : public Renderer {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { SetVisibleValue(text, std::move(value)); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { SetVisibleValue(color, value); }
    const Ref<Font>& GetFont() const { return font; }
    void SetFont(Ref<Font> value) { SetVisibleValue(font, std::move(value)); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { SetVisibleValue(fontSize, value); }
    /// A side of 0 sets no limit.
    void SetBox(Vec2 value) { SetVisibleValue(box, value); }

    void DrawWith(Batcher& batcher, const Mat4& model, Color tint) override;
    std::optional<Bounds> LocalBounds() const override;
    std::string ShownText() const override { return Block().PlainText(); }

private:
    const TextBlock& Block() const;
    Mat4 BoxToLocal() const;

    std::string text;
    Ref<Font> font;
    float fontSize = 36;
    Color color;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = false;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Vec2 box{0};
    float pixelsPerUnit = 100;
    mutable TextBlock block;

    KILN_FIELDS(TextRenderer, Renderer, text, font, fontSize, color, fontStyle, align, verticalAlign, overflow,
                richText, outlineWidth, outlineColor, box, pixelsPerUnit)
};

}  // namespace Kiln
