/*
 * Cleans emoji out of typed text and shortens nicknames. A reported change of inputField goes
 * through two filters in a fixed order, the blacklist and then the joiner pass, and the result is
 * written back to the same field. Separately, the q key shortens the text of one field into
 * another, and a random sample can be put through the same shortening.
 */
#include "demos/tools/EmojiTest.h"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <fmt/format.h>

#include "framework/extensions/AbbrevStringWithinLength.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Runtime.h"
#include "platform/base/Strings.h"
#include "platform/engine/input/Input.h"

namespace KilnDemos {
namespace {

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kFirstEmoji = 0x1F000;
constexpr int kSampleLength = 12;

constexpr const char* kBlacklist[] = {"\U0001F600", "\U0001F602", "\u2764\uFE0F", "\U0001F3C4\u200D\u2640\uFE0F"};

constexpr const char* kSampleNicknames[] = {
    "窑火🔥正旺的小陶匠",
    "𝓚𝓲𝓵𝓷 𝓴𝓮𝓮𝓹𝓮𝓻 守窑人",
    "★彡晚风与松果彡★",
    "晴天\u2600\uFE0F娃娃\u2601\uFE0F在唱歌",
    "Cafe\u0301 cre\u0300me 拿铁不加糖",
    "『青瓷』♪♪月下独酌",
    "🍊🍊🍊橘子汽水🍊🍊🍊",
    "𝐀𝐜𝐨𝐫𝐧♡橡果收藏家",
};

}  // namespace

std::string EmojiTest::FilterBlacklistedEmojis(std::string text) {
    // Must run before RemoveComplexEmojis: the last blacklist entry contains a joiner, so it only
    // matches while that joiner is still in the text.
    for (const char* emoji : kBlacklist) text = Strings::ReplaceAll(text, emoji, "");
    return text;
}

std::string EmojiTest::RemoveComplexEmojis(std::string_view text) {
    std::u32string kept;
    bool isJoined = false;
    for (const char32_t character : Utf::ToCodePoints(text)) {
        if (character == kJoiner) {
            while (!kept.empty() && kept.back() >= kFirstEmoji) kept.pop_back();
        }
        // Skipping lasts from a joiner until a code point below kFirstEmoji. In A, U+1F469,
        // joiner, U+1F4BB, B, the joiner pops U+1F469, U+1F4BB is skipped and B ends the run,
        // leaving AB.
        isJoined = character == kJoiner || (isJoined && character >= kFirstEmoji);
        if (!isJoined) kept += character;
    }
    return Utf::FromCodePoints(kept);
}

void EmojiTest::OpenEmojisURL() {
    if (SDL_OpenURL(Settings::RequireText("samples/emojiPage").c_str()) != 0) {
        Log::Error(fmt::format("Cannot open the browser: {}", SDL_GetError()));
    }
}

void EmojiTest::OnFilterEmoji(const std::string& inputText) {
    Log::Info(fmt::format("长度:{}  OnInputValueChanged:{}", Utf::Utf16Length(inputText), inputText));
    // Notifying here would call this handler again for its own write.
    inputField->SetText(RemoveComplexEmojis(FilterBlacklistedEmojis(inputText)), /*notify=*/false);
}

void EmojiTest::AutoInputField() {
    const char* sample = kSampleNicknames[Random::Range(0, static_cast<int>(std::size(kSampleNicknames)))];
    const std::string shortened = AbbrevStringWithinLength::AbbrevEmojiStringWithinLength(sample, kSampleLength, "...");
    inputField->SetText(shortened);
    testText->SetText(shortened);
}

void EmojiTest::OnCreate() {
    inputField->onValueChanged.Add({this, &EmojiTest::OnFilterEmoji});
}

void EmojiTest::OnFrame() {
    if (!Input::GetKeyDown(KeyCode{'q'})) return;
    retRightUpInputField->SetText(
        AbbrevStringWithinLength::AbbrevEmojiStringWithinLength(rightUpInputField->GetText(), targetLength, "???"));
}

}  // namespace KilnDemos
