#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KavriFramework {

/// Shortens texts to a display width in which a CJK ideograph takes two columns and every other UTF-16 unit one.
class AbbrevStringWithinLength {
public:
    struct UnitString {
        enum class UnitWordType { Define = 0, En = 0, Ch = 1, Emoji = 2, Other = 9 };

        UnitWordType type = UnitWordType::Define;
        std::string targetString;
        int defineLen = 0;

        bool operator==(const UnitString&) const = default;
    };

    /// Cuts after the character that reaches `targetLength`, even when it is the last, and appends the postfix.
    static std::string AbbrevEmojiStringWithinLength(std::string_view targetStr, int targetLength,
                                                     std::string_view abbrevPostfix = {});

    /// The emoji of the text and the runs between them. Letters and digits from "0" to U+1FAF yield no piece.
    static std::vector<UnitString> ExtractEmojis(std::string_view text);

    static UnitString AddNewUnitWord(std::string targetString, UnitString::UnitWordType type, int len);

    /// Whether every character is in U+2600..U+26FF or outside the basic plane.
    static bool IsEmoji(std::string_view text);
    /// Whether the unit is a surrogate.
    static bool IsEmoji(char16_t ch);
};

}  // namespace KavriFramework
