#pragma once

#include "platform/engine/text/TextBlock.h"
#include "platform/toolkit/UiObject.h"

namespace Kiln {

/// Which sides of a text's box follow the text.
enum class UiAutoSize { None, Height, Both };

/// A label. Its size is valid straight after any setter. "[color=#RRGGBB]" tags count only where markup is on.
class UiText : public UiObject {
public:
    UiText();

    /// For the texts made from now on. Null means the engine's default.
    static void SetDefaultFont(const Ref<Font>& font);

    const std::string& Text() const { return block.Text(); }
    const std::string& PlainText() const { return block.PlainText(); }
    void SetText(std::string_view value);

    const TextStyle& Style() const { return block.Style(); }
    void SetStyle(const TextStyle& value);
    float FontSize() const { return Style().size; }

    Color GetColor() const override { return Style().color; }
    void SetColor(Color value) override;

    UiAutoSize AutoSize() const { return autoSize; }
    void SetAutoSize(UiAutoSize value);

protected:
    void DrawContent(const UiDrawContext& context) override;
    void OnResized() override { FitText(); }

private:
    void FitText();

    TextBlock block;
    UiAutoSize autoSize = UiAutoSize::Both;
};

}  // namespace Kiln
