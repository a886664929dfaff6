/*
 * Converts between UTF-8, UTF-16 and code points, and does ASCII text work such as trimming,
 * splitting, replacing and parsing. Conversions from UTF-8 pass through Sanitize first, because
 * the unchecked utf8 functions validate nothing themselves. Conversions to UTF-8 pass through
 * FromCodePoint, which replaces what is no valid code point. The number parsers share one
 * template, and type names are demangled through the C++ ABI.
 */
#include "platform/base/Strings.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <utf8cpp/utf8.h>

namespace Kiln {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// UTF-16 reserves this range for the halves of pairs, so no character has such a code point.
bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

char Lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char Upper(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Strings::Trim(text);
    // from_chars accepts no leading plus, so it is removed here. "+-5" keeps its plus and
    // therefore fails instead of giving -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops before the "p" and gives nothing. A number too
    // large for the type is an error as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string Utf::Sanitize(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next != end) {
        const char* invalid = utf8::find_invalid(next, end);
        clean.append(next, invalid);
        if (invalid == end) break;
        clean += FromCodePoint(kReplacement);
        // Skips the continuation bytes behind the bad one, so that a broken sequence gives one
        // replacement. The bytes E2 82 41 become U+FFFD and "A".
        next = std::find_if(invalid + 1, end, [](char byte) { return (byte & 0xC0) != 0x80; });
    }
    return clean;
}

std::u16string Utf::ToUtf16(std::string_view text) {
    const std::string clean = Sanitize(text);
    std::u16string units;
    utf8::unchecked::utf8to16(clean.data(), clean.data() + clean.size(), std::back_inserter(units));
    return units;
}

std::u32string Utf::ToCodePoints(std::string_view text) {
    const std::string clean = Sanitize(text);
    std::u32string codePoints;
    utf8::unchecked::utf8to32(clean.data(), clean.data() + clean.size(), std::back_inserter(codePoints));
    return codePoints;
}

std::string Utf::FromUtf16(std::u16string_view text) {
    std::string result;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char32_t unit = text[index];
        if ((unit & 0xFC00) == 0xD800 && index + 1 < text.size() && (text[index + 1] & 0xFC00) == 0xDC00) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // increment consumes the second half; a half without its partner goes on to
            // FromCodePoint and is replaced there.
            unit = 0x10000 + ((unit & 0x3FF) << 10) + (text[++index] & 0x3FF);
        }
        result += FromCodePoint(unit);
    }
    return result;
}

std::string Utf::FromCodePoints(std::u32string_view text) {
    std::string result;
    for (const char32_t codePoint : text) result += FromCodePoint(codePoint);
    return result;
}

std::string Utf::FromCodePoint(char32_t codePoint) {
    std::string result;
    const bool isValid = codePoint <= 0x10FFFF && !IsSurrogate(codePoint);
    utf8::unchecked::append(isValid ? codePoint : kReplacement, std::back_inserter(result));
    return result;
}

std::size_t Utf::Utf16Length(std::string_view text) {
    return ToUtf16(text).size();
}

std::size_t Utf::Utf8Length(std::u16string_view text) {
    std::size_t bytes = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        if ((unit & 0xFC00) == 0xD800 && index + 1 < text.size() && (text[index + 1] & 0xFC00) == 0xDC00) {
            // A pair stands for a code point above U+FFFF, which takes four bytes in UTF-8.
            bytes += 4;
            ++index;
        } else {
            // A lone surrogate becomes U+FFFD, of three bytes too.
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

std::string_view Strings::Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // For text of nothing but white space, substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string Strings::ToLower(std::string_view text) {
    std::string result(text);
    for (char& letter : result) letter = Lower(letter);
    return result;
}

std::string Strings::ToUpper(std::string_view text) {
    std::string result(text);
    for (char& letter : result) letter = Upper(letter);
    return result;
}

bool Strings::EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Strings::Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Strings::ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at the same place forever, so it leaves the text unchanged.
    // The search moves on through the original text, so inserted text is not searched again.
    for (std::size_t found = 0; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string Strings::Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const std::string& part : parts) {
        // The address tells the first part from the others, so an empty first part is still
        // followed by a separator.
        if (&part != parts.data()) result += separator;
        result += part;
    }
    return result;
}

std::string Strings::ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string result;
    // The byte is unsigned because a negative char would give a wrong index. 0xAF gives "af".
    for (const unsigned char byte : bytes) result.append({kDigits[byte >> 4], kDigits[byte & 15]});
    return result;
}

std::vector<std::string> Strings::Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t found = text.find(separator);
        // When nothing is found, npos takes the whole rest. "a,,b" gives "a", "" and "b", and "a,"
        // ends with an empty piece.
        pieces.emplace_back(text.substr(0, found));
        if (found == std::string_view::npos) return pieces;
        text.remove_prefix(found + 1);
    }
}

std::vector<std::string> Strings::Words(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    for (std::size_t start = 0; (start = text.find_first_not_of(separators, start)) != std::string_view::npos;) {
        // Moves past the word by its own length. For the last word the count is far too large, and
        // substr cuts it at the end of the text.
        start += words.emplace_back(text.substr(start, text.find_first_of(separators, start) - start)).size();
    }
    return words;
}

std::string Strings::Excerpt(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    constexpr std::size_t kLongestSequence = 4;
    // The loop below steps back three bytes at most. If `most` is 4 and a three-byte character
    // follows "abc", byte 4 is a continuation byte, so the cut moves to 3 and "abc" is kept.
    std::size_t end = most;
    // Back to the first byte of a UTF-8 sequence, unless the bytes are no UTF-8.
    while (end > 0 && most - end + 1 < kLongestSequence && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "…(" + std::to_string(text.size()) + " bytes)";
}

std::string Strings::Substitute(std::string_view pattern, const std::vector<std::string>& values) {
    std::string result;
    for (std::size_t place = 0; place < pattern.size(); ++place) {
        // A brace without a usable index is copied alone and the scan goes on behind it, so
        // "{{0}}" with the value "x" gives "{x}". Inserted values are not scanned for
        // placeholders.
        const std::size_t close = pattern[place] == '{' ? pattern.find('}', place) : std::string_view::npos;
        const auto index = close == std::string_view::npos
                               ? std::nullopt
                               : Parse<unsigned>(pattern.substr(place + 1, close - place - 1));
        if (index && *index < values.size()) {
            result += values[*index];
            // The loop's increment then steps over the closing brace.
            place = close;
        } else {
            result += pattern[place];
        }
    }
    return result;
}

std::optional<int> Strings::ParseInt(std::string_view text) {
    return Parse<int>(text);
}

std::optional<std::int64_t> Strings::ParseInt64(std::string_view text) {
    return Parse<std::int64_t>(text);
}

std::optional<double> Strings::ParseDouble(std::string_view text) {
    const auto value = Parse<double>(text);
    // from_chars also reads "inf" and "nan", which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string QualifiedTypeName(const std::type_info& type) {
    // The demangled name is allocated with malloc, hence free. On failure it is null and the raw
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return Strings::ReplaceAll(name ? name.get() : type.name(), "(anonymous namespace)::", "");
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    // Template arguments go first, because they may hold colons of their own: "A::B<C::D>" gives
    // "B".
    name = name.substr(0, name.find('<'));
    // Without a colon, npos + 1 wraps to 0 and the whole name stays.
    return name.substr(name.rfind(':') + 1);
}

}  // namespace Kiln
