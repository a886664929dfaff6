#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Kiln {

/// Invalid input becomes U+FFFD in all conversions.
namespace Utf {

std::string Sanitize(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::u32string ToCodePoints(std::string_view text);
std::string FromUtf16(std::u16string_view text);
std::string FromCodePoints(std::u32string_view text);
std::string FromCodePoint(char32_t codePoint);
std::size_t Utf16Length(std::string_view text);
std::size_t Utf8Length(std::u16string_view text);

}  // namespace Utf

/// Letter case and white space mean ASCII here, and numbers never depend on the locale.
namespace Strings {

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string ToHex(std::string_view bytes);  ///< Lower case.

/// Keeps empty pieces: an empty text gives one.
std::vector<std::string> Split(std::string_view text, char separator);

/// The non-empty pieces between any of `separators`.
std::vector<std::string> Words(std::string_view text, std::string_view separators = " \t\r\n");

/// The most bytes of any one outside text that a log line or a report carries.
inline constexpr std::size_t kExcerptBytes = 2048;

/// Outside text (a downloaded body, a host's message, a server's error) as it may stand in a log line or a report:
/// whole when it is short, else its start, cut between two characters, and its length, as in "ab…(31457280 bytes)".
std::string Excerpt(std::string_view text, std::size_t most = kExcerptBytes);

/// The most bytes that `Excerpt` adds to the start that it keeps.
inline constexpr std::size_t kExcerptNoteBytes = std::string_view("…( bytes)").size() + 20;

/// The most bytes of any one text that a log line or a report carries at all: the bound behind `kExcerptBytes` that
/// holds for a text no caller cut, and that the log and the reports apply themselves.
inline constexpr std::size_t kLongestText = 16 << 10;

/// Fills "{0}", "{1}"... in a text that comes from data, such as a language table. Other braces stay.
std::string Substitute(std::string_view pattern, const std::vector<std::string>& values);

/// The whole text but for surrounding white space; a leading "+" is allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace Strings

/// "Zambo::MainPanel", and "MainPanel".
std::string QualifiedTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

}  // namespace Kiln
