#pragma once

#include <string_view>

#include "platform/base/Strings.h"

/// What the two abbreviation functions share.
namespace KavriFramework::DisplayWidth {

constexpr bool IsIdeograph(char32_t codePoint) {
    return codePoint >= 0x4E00 && codePoint <= 0x9FBB;
}

/// Two columns for an ideograph, and one for every other UTF-16 unit.
constexpr int Of(char32_t codePoint) {
    return IsIdeograph(codePoint) || codePoint > 0xFFFF ? 2 : 1;
}

/// False for a width that is no limit, or one that the text would fit even as ideographs.
inline bool MayNeedCut(std::string_view text, int targetLength) {
    return targetLength > 0 && static_cast<std::size_t>(targetLength) < 2 * Kiln::Utf::Utf16Length(text);
}

}  // namespace KavriFramework::DisplayWidth
