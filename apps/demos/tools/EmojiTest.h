#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/canvas/InputField.h"

namespace KilnDemos {

/// Tries the emoji filter on what is typed, and the abbreviation of nicknames.
class EmojiTest final : public Component {
public:
    static std::string FilterBlacklistedEmojis(std::string text);
    /// Removes every zero-width joiner with the whole run of emoji on either side of it.
    static std::string RemoveComplexEmojis(std::string_view text);
    static void OpenEmojisURL();

    void OnFilterEmoji(const std::string& inputText);
    void AutoInputField();

    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<InputField> inputField;
    Ref<Text> testText;
    int targetLength = 8;
    Ref<InputField> rightUpInputField;
    Ref<InputField> retRightUpInputField;

    KILN_FIELDS(EmojiTest, Component, inputField, testText, targetLength, rightUpInputField, retRightUpInputField)
};

}  // namespace KilnDemos
