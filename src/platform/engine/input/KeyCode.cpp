/*
 * Turns a key code into display text, trying the fixed names first, then the mouse and character
 * ranges, and last the bare number.
 */
#include "platform/engine/input/KeyCode.h"

#include "platform/base/Strings.h"

namespace Kiln {

std::string KeyName(KeyCode key) {
    switch (key) {
        case KeyCode::None: return "None";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::Tab: return "Tab";
        case KeyCode::Return: return "Return";
        case KeyCode::Escape: return "Escape";
        case KeyCode::Space: return "Space";
        case KeyCode::Delete: return "Delete";
        case KeyCode::LeftArrow: return "LeftArrow";
        case KeyCode::RightArrow: return "RightArrow";
        case KeyCode::UpArrow: return "UpArrow";
        case KeyCode::DownArrow: return "DownArrow";
        case KeyCode::F1: return "F1";
        default: break;
    }
    const int code = static_cast<int>(key);
    // Covers buttons without an enumerator as well: 326 gives "Mouse3".
    if (IsMouseButton(key)) return "Mouse" + std::to_string(code - static_cast<int>(KeyCode::Mouse0));
    // Both bounds are excluded because Space and Delete are named above. 119, 'w', gives "W".
    if (key > KeyCode::Space && key < KeyCode::Delete) return Strings::ToUpper(std::string(1, static_cast<char>(code)));
    return std::to_string(code);
}

}  // namespace Kiln
