#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Text functions. Any thread. `SplitToList` is in ValueConversion.h.
namespace KavriFramework::StringExtension {

inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

/// What follows the last "." of the whole path, folders included.
std::string GetExtension(std::string_view path);
/// In a path that holds a backslash anywhere, only backslashes separate.
std::string GetFileName(std::string_view path);
std::string GetFileNameNoExtension(std::string_view path);
/// The folder with its trailing separator; the path itself when it has no separator.
std::string GetFileDir(std::string_view path);

std::string RemoveLastFindCharAndAfter(std::string_view text, char character);

std::string SetRichSize(std::string_view text, int size);
std::string SetRichColor(std::string_view text, std::string_view color);

/// Unwraps a JSON text that arrived in quotes with its own quotes escaped; leaves any other text as it is.
std::string ProcessAbnomalJsonString(std::string_view text);

/// Cuts before the character that would exceed `targetLength` (ideographs and emoji take two columns), and appends the
/// postfix.
std::string AbbrevStringWithinLength(std::string_view targetStr, int targetLength, std::string_view abbrevPostfix = {});

/// The trimmed text between the first pair of markers; nothing when there is no such pair, "" for an empty text.
std::optional<std::string> GetStartEndString(std::string_view str, std::string_view startStr, std::string_view endStr);
/// With `isRemoveStr`, also cuts every occurrence of that segment out of `str`.
std::optional<std::string> GetStartEndString(std::string& str, std::string_view startStr, std::string_view endStr,
                                             bool isRemoveStr);
/// Searches from the byte `startIndex`, which receives the start marker's position, or -1.
std::optional<std::string> GetStartEndString(std::string& str, std::string_view startStr, std::string_view endStr,
                                             int& startIndex, bool isRemoveStr = false);
/// The inner texts in order, up to the first blank one.
std::vector<std::string> GetStartEndStringList(std::string_view str, std::string_view startStr,
                                               std::string_view endStr);
void RemoveStartEndString(std::string& str, std::string_view startStr, std::string_view endStr);

/// The non-empty parts between any of the separators.
std::vector<std::string> SplitNonEmpty(std::string_view text, const std::vector<std::string>& separators);

}  // namespace KavriFramework::StringExtension
