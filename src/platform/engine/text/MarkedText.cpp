/*
 * Splits marked text into plain characters and spans of one look. ParseMarkup sanitizes the UTF-8
 * first, because Read decodes it unchecked. Read tries a tag at each position, and whatever is no
 * valid tag stays in the text. Each kind of tag has its own stack, so tags may overlap without
 * being nested, and StartSpan takes the look from the tops of the stacks.
 */
#include "platform/engine/text/MarkedText.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <charconv>

#include "platform/base/Strings.h"

namespace Kiln {
namespace {

constexpr size_t kMaxTagLength = 32;
constexpr float kMaxTagSize = 500;

std::optional<float> ReadSize(std::string_view text) {
    float size = 0;
    // Refuses trailing characters, as in 20px, and sizes that are zero, negative or NaN.
    if (std::from_chars(text.begin(), text.end(), size).ptr != text.end() || !(size > 0)) return std::nullopt;
    return std::min(size, kMaxTagSize);
}

template <class T>
bool Open(std::vector<T>& stack, const std::optional<T>& value) {
    if (value) stack.push_back(*value);
    return value.has_value();
}

template <class T>
bool Close(std::vector<T>& stack) {
    // Closing what was never opened fails, which leaves the tag visible as text. A style that is
    // bold by itself can therefore not be ended by a tag.
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
}

class MarkupReader {
public:
    explicit MarkupReader(const TextStyle& style) : style(style) { StartSpan(); }

    MarkedText Read(std::string_view text) && {
        while (!text.empty()) {
            if (TakeTag(text)) continue;
            auto next = text.begin();
            result.characters.push_back(utf8::unchecked::next(next));
            text = {next, text.end()};
        }
        return std::move(result);
    }

private:
    bool TakeTag(std::string_view& text) {
        const std::string_view brackets = style.markup == Markup::Angle ? "<>" : "[]";
        if (style.markup == Markup::None || text.front() != brackets[0]) return false;
        // The limit counts both brackets. For [b] the end is 2, so the tag is 1 character long and
        // 3 are removed.
        const size_t end = text.substr(0, kMaxTagLength).find(brackets[1]);
        if (end == std::string_view::npos || !Apply(Normalised(text.substr(1, end - 1)))) return false;
        text.remove_prefix(end + 1);
        StartSpan();
        return true;
    }

    static std::string Normalised(std::string_view tag) { return Strings::ToLower(Strings::ReplaceAll(tag, "\"", "")); }

    bool Apply(std::string_view tag) {
        if (tag.starts_with("color=")) return Open(colors, Color::Parse(tag.substr(tag.find('=') + 1)));
        if (tag.starts_with("size=")) return Open(sizes, ReadSize(tag.substr(tag.find('=') + 1)));
        // The type is spelled out because it cannot be deduced from a plain true.
        if (tag == "b") return Open<bool>(bolds, true);
        if (tag == "i") return Open<bool>(italics, true);
        if (tag == "/color") return Close(colors);
        if (tag == "/size") return Close(sizes);
        if (tag == "/b") return Close(bolds);
        if (tag == "/i") return Close(italics);
        if (tag == "br") result.characters.push_back(U'\n');
        return tag == "br";
    }

    void StartSpan() {
        const size_t start = result.characters.size();
        // Tags in a row share a start, so the newer span replaces the one before it. Only the last
        // span of a text can be empty.
        if (!result.spans.empty() && result.spans.back().start == start) result.spans.pop_back();
        const bool both = style.fontStyle == FontStyle::BoldAndItalic;
        result.spans.push_back({
            .start = start,
            .color = colors.empty() ? std::nullopt : std::optional(colors.back()),
            .size = sizes.empty() ? style.size : sizes.back(),
            .bold = both || style.fontStyle == FontStyle::Bold || !bolds.empty(),
            .italic = both || style.fontStyle == FontStyle::Italic || !italics.empty(),
        });
    }

    const TextStyle& style;
    MarkedText result;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<bool> bolds;
    std::vector<bool> italics;
};

}  // namespace

MarkedText ParseMarkup(std::string_view text, const TextStyle& style) {
    return MarkupReader(style).Read(Utf::Sanitize(text));
}

}  // namespace Kiln
