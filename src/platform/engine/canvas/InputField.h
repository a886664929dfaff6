#pragma once

#include <string>

#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Selectable.h"
#include "platform/engine/canvas/Text.h"

namespace Kiln {

/// One line of editable text; a press gives it the keyboard. It shows in the child "Text", and the child "Placeholder"
/// is active while it is empty. Either is made, from `fontSize`, `textColor` and `hint`, when the layout has none.
/// What is too long for the field scrolls with the caret.
class InputField : public Selectable, public IUpdateSelectedHandler {
public:
    InputField() { pressedScale = 1; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value, bool notify = true);
    bool IsFocused() const { return focused; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnCreate() override;
    void OnDisable() override;

    Event<void(const std::string&)> onValueChanged;
    /// At Return, at Escape, and when the field loses the selection.
    Event<void(const std::string&)> onEndEdit;

protected:
    void OnRectChanged() override { Show(); }

private:
    Ref<Text> MakeLabel(std::string name, Color color);
    void Insert(std::string_view typed);
    void Press(int key);
    void Show();
    /// Moves the part that is shown until it holds the caret, and gives its end.
    std::size_t ScrollToCaret();
    void PlaceCaret();

    std::string text;
    std::string hint;
    float fontSize = 28;
    Color textColor;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Ref<Image> caretImage;

    bool focused = false;
    std::size_t caret = 0;       ///< A byte offset into the text.
    std::size_t shownStart = 0;  ///< Likewise.
    Seconds blinkStart = 0;

    KILN_FIELDS(InputField, Selectable, text, hint, fontSize, textColor, textComponent, placeholder, caretImage)
};

}  // namespace Kiln
