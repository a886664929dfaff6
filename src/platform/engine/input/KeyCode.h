#pragma once

#include <string>

namespace Kiln {

/// A key or a mouse button. A key that types a character has its lower-case ASCII code: `KeyCode{'w'}`.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  ///< Also the phone's back button.
    Space = 32,
    Delete = 127,
    LeftArrow = 256,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    Mouse0 = 323,  ///< Left.
    Mouse1,        ///< Right.
    Mouse2,        ///< Middle.
    Mouse6 = 329,
};

/// Every code is below this.
inline constexpr int kKeyCodeCount = 330;

constexpr bool IsMouseButton(KeyCode key) {
    return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6;
}

/// "Escape", "W", "Mouse0"; the number for a key without a name.
std::string KeyName(KeyCode key);

}  // namespace Kiln
