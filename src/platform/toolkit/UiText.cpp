/*
 * Wraps a text block as a toolkit object and keeps its box in step with the text. Setters that can
 * alter the measure end in FitText, which resizes the object where auto size asks for it and then
 * gives the block its box.
 */
#include "platform/toolkit/UiText.h"

#include "platform/base/PerModule.h"
#include "platform/toolkit/UiDrawContext.h"

namespace Kiln {
namespace {

PerModule<Ref<Font>> defaultFont;

}  // namespace

UiText::UiText() {
    TextStyle style;
    style.font = *defaultFont;
    style.align = TextAlign::Center;
    style.verticalAlign = VerticalAlign::Middle;
    style.overflow = TextOverflow::Shrink;
    block.SetStyle(style);
}

void UiText::SetDefaultFont(const Ref<Font>& font) {
    *defaultFont = font;
}

void UiText::SetText(std::string_view value) {
    if (value == block.Text()) return;
    block.SetText(value);
    FitText();
}

void UiText::SetStyle(const TextStyle& value) {
    block.SetStyle(value);
    FitText();
}

void UiText::SetColor(Color value) {
    if (value == GetColor()) return;
    TextStyle style = Style();
    style.color = value;
    // Colour does not alter the measure, so a redraw is enough and FitText is left out.
    block.SetStyle(style);
    Invalidate();
}

void UiText::SetAutoSize(UiAutoSize value) {
    autoSize = value;
    FitText();
}

void UiText::FitText() {
    Invalidate();
    if (autoSize == UiAutoSize::Both) Resize(glm::ceil(block.Measure()));
    // Measured at the present width, so the width stays and a height of 40.2 becomes 41.
    if (autoSize == UiAutoSize::Height) Resize({Width(), std::ceil(block.Measure(Width()).y)});
    block.SetBox(Size());
}

void UiText::DrawContent(const UiDrawContext& context) {
    if (!Text().empty()) block.Draw(context.batcher, context.matrix.ToMat4(), context.MakePaint());
}

}  // namespace Kiln
