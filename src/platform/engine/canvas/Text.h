#pragma once

#include <string>

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/Layout.h"
#include "platform/engine/text/TextBlock.h"

namespace Kiln {

/// A label: white and centred in its rectangle by default. Measurements are valid straight after a setter.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { SetTextProperty(text, value); }

    /// Empty: the default font.
    Ref<Font> GetFont() const { return font; }
    void SetFont(const Ref<Font>& value) { SetTextProperty(font, value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { SetTextProperty(fontSize, value); }
    void SetFontStyle(FontStyle value) { SetTextProperty(fontStyle, value); }
    void SetAlign(TextAlign value) { SetTextProperty(align, value); }
    void SetVerticalAlign(VerticalAlign value) { SetTextProperty(verticalAlign, value); }
    void SetWrap(bool value) { SetTextProperty(wrap, value); }
    void SetOverflow(TextOverflow value) { SetTextProperty(overflow, value); }

    /// Whether <color>, <size> and <b> are tags. Switch it off for what users wrote.
    void SetRichText(bool value) { SetTextProperty(richText, value); }

    Vec2 PreferredSize(float maxWidth) override;

    /// The text as laid out in the rectangle.
    const TextBlock& Block();

    void Draw(Batcher& batcher, const DrawState& state) override;

protected:
    void OnPopulateMesh(VertexList& vertices) override;
    Texture* MainTexture() override;

private:
    template <class T>
    void SetTextProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        OnTextChanged();
    }
    void OnTextChanged();
    TextStyle Style() const;

    std::string text;
    Ref<Font> font;
    float fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;
    float lineSpacing = 1;
    float letterSpacing = 0;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0};  ///< Right and down.
    Color shadowColor{0, 0, 0, 0.5f};

    TextBlock block;
    std::uint64_t meshFontRevision = 0;

    KILN_FIELDS(Text, Graphic, text, font, fontSize, fontStyle, align, verticalAlign, wrap, overflow, richText,
                lineSpacing, letterSpacing, outlineWidth, outlineColor, shadowOffset, shadowColor)
};

}  // namespace Kiln
