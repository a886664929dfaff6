/*
 * Cuts a text once its display width reaches a limit, adding up the width character by character.
 * A separate scan splits a text into emoji and other runs; the cut uses it for a log line alone,
 * so its pieces don't affect the result.
 */
#include "framework/extensions/AbbrevStringWithinLength.h"

#include <re2/re2.h>

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/DisplayWidth.h"

namespace KavriFramework {
namespace {

/// One character, the characters joined to it, and a variation selector.
const RE2& EmojiPattern() {
    static const RE2 pattern(R"(([\x{10000}-\x{10FFFF}0-\x{1FAF}])"
                             R"((?:\x{200D}[\x{10000}-\x{10FFFF}0-\x{1FAF}\x{2600}-\x{26FF}])*\x{FE0F}?))");
    return pattern;
}

}  // namespace

std::string AbbrevStringWithinLength::AbbrevEmojiStringWithinLength(std::string_view targetStr, int targetLength,
                                                                    std::string_view abbrevPostfix) {
    const std::u32string characters = Utf::ToCodePoints(targetStr);
    if (!DisplayWidth::MayNeedCut(targetStr, targetLength)) return std::string(targetStr);
    DebugManager::Log("emojeTypeList:" + std::to_string(ExtractEmojis(targetStr).size()));

    std::string kept;
    int width = 0;
    // Going by code points and not bytes keeps the cut from splitting a UTF-8 sequence.
    for (const char32_t character : characters) {
        const std::string text = Utf::FromCodePoint(character);
        DebugManager::Log((DisplayWidth::IsIdeograph(character) ? "中文字符:" : "英文字符:") + text);
        kept += text;
        width += DisplayWidth::Of(character);
        // The test follows the addition, so the width may pass the limit by one: with a limit of
        // 3, "ab中d" counts 1, 2, 4 and gives "ab中" plus the postfix. A limit of 0 still keeps one
        // character.
        if (width >= targetLength) return kept.append(abbrevPostfix);
    }
    return std::string(targetStr);
}

std::vector<AbbrevStringWithinLength::UnitString> AbbrevStringWithinLength::ExtractEmojis(std::string_view text) {
    using enum UnitString::UnitWordType;
    std::vector<UnitString> pieces;
    re2::StringPiece rest(text.data(), text.size());
    re2::StringPiece match;
    // Each match moves `rest` past itself, so `start` is where the last match ended and a gap
    // before the next one is a run of its own. In "hi 😀!" the letters match but are dropped as no
    // emoji, leaving " ", "😀" and "!".
    for (const char* start = rest.data(); RE2::FindAndConsume(&rest, EmojiPattern(), &match); start = rest.data()) {
        if (start < match.data()) pieces.push_back(AddNewUnitWord({start, match.data()}, Other, 0));
        if (IsEmoji({match.data(), match.size()})) pieces.push_back(AddNewUnitWord(std::string(match), Emoji, 0));
    }
    if (!rest.empty()) pieces.push_back(AddNewUnitWord(std::string(rest), Other, 0));
    return pieces;
}

AbbrevStringWithinLength::UnitString AbbrevStringWithinLength::AddNewUnitWord(std::string targetString,
                                                                              UnitString::UnitWordType type, int len) {
    return {type, std::move(targetString), len};
}

bool AbbrevStringWithinLength::IsEmoji(std::string_view text) {
    // An empty text passes, since no character fails the test.
    return std::ranges::all_of(Utf::ToCodePoints(text),
                               [](char32_t c) { return c > 0xFFFF || (c >= 0x2600 && c <= 0x26FF); });
}

bool AbbrevStringWithinLength::IsEmoji(char16_t ch) {
    // Unlike the overload for texts, this one is false for U+2600..U+26FF, which are single units
    // and not surrogates.
    return ch >= 0xD800 && ch <= 0xDFFF;
}

}  // namespace KavriFramework
