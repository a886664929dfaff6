#include "framework/extensions/StringExtension.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/DisplayWidth.h"
#include "platform/base/Strings.h"

namespace KavriFramework::StringExtension {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

size_t LastSeparator(std::string_view path) {
    const size_t backslash = path.rfind('\\');
    return backslash != kNotFound ? backslash : path.rfind('/');
}

}  // namespace

std::string GetExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    return dot == kNotFound ? std::string() : std::string(path.substr(dot + 1));
}

std::string GetFileName(std::string_view path) {
    const size_t separator = LastSeparator(path);
    return std::string(separator == kNotFound ? path : path.substr(separator + 1));
}

std::string GetFileNameNoExtension(std::string_view path) {
    return RemoveLastFindCharAndAfter(GetFileName(path), '.');
}

std::string GetFileDir(std::string_view path) {
    const size_t separator = LastSeparator(path);
    return std::string(separator == kNotFound ? path : path.substr(0, separator + 1));
}

std::string RemoveLastFindCharAndAfter(std::string_view text, char character) {
    return std::string(text.substr(0, text.rfind(character)));
}

std::string SetRichSize(std::string_view text, int size) {
    return text.empty() ? std::string() : fmt::format("<size={}>{}</size>", size, text);
}

std::string SetRichColor(std::string_view text, std::string_view color) {
    return text.empty() || color.empty() ? std::string(text) : fmt::format("<color={}>{}</color>", color, text);
}

std::string ProcessAbnomalJsonString(std::string_view text) {
    if (text.size() < 2 || !text.starts_with('"') || !text.ends_with('"')) return std::string(text);
    std::string json = Strings::ReplaceAll(text.substr(1, text.size() - 2), "\\\"", "\"");
    DebugManager::Log(fmt::format("ProcessAbnomalJsonString origin:{}", Kiln::Strings::Excerpt(text)));
    DebugManager::Log("ProcessAbnomalJsonString process finish:" + Kiln::Strings::Excerpt(json));
    return json;
}

std::string AbbrevStringWithinLength(std::string_view targetStr, int targetLength, std::string_view abbrevPostfix) {
    const std::u32string characters = Utf::ToCodePoints(targetStr);
    if (!DisplayWidth::MayNeedCut(targetStr, targetLength)) return std::string(targetStr);
    int width = 0;
    for (size_t kept = 0; kept < characters.size(); ++kept) {
        width += DisplayWidth::Of(characters[kept]);
        if (width > targetLength) return Utf::FromCodePoints({characters.data(), kept}).append(abbrevPostfix);
    }
    return std::string(targetStr);
}

std::optional<std::string> GetStartEndString(std::string_view str, std::string_view startStr, std::string_view endStr) {
    std::string text(str);
    return GetStartEndString(text, startStr, endStr, false);
}

std::optional<std::string> GetStartEndString(std::string& str, std::string_view startStr, std::string_view endStr,
                                             bool isRemoveStr) {
    int startIndex = 0;
    return GetStartEndString(str, startStr, endStr, startIndex, isRemoveStr);
}

std::optional<std::string> GetStartEndString(std::string& str, std::string_view startStr, std::string_view endStr,
                                             int& startIndex, bool isRemoveStr) {
    if (str.empty()) return str;
    const size_t start = str.find(startStr, static_cast<size_t>(startIndex));
    startIndex = start == kNotFound ? -1 : static_cast<int>(start);
    if (start == kNotFound) return std::nullopt;
    const size_t end = str.find(endStr, start + 1);
    if (end == kNotFound) return std::nullopt;

    const std::string segment = str.substr(start, end + endStr.size() - start);
    if (isRemoveStr) str = Strings::ReplaceAll(str, segment, "");
    return std::string(Strings::Trim(Strings::ReplaceAll(Strings::ReplaceAll(segment, startStr, ""), endStr, "")));
}

std::vector<std::string> GetStartEndStringList(std::string_view str, std::string_view startStr,
                                               std::string_view endStr) {
    std::vector<std::string> inners;
    std::string text(str);
    for (int startIndex = 0;; ++startIndex) {
        auto inner = GetStartEndString(text, startStr, endStr, startIndex);
        if (IsNullOrEmpty(inner)) return inners;
        inners.push_back(std::move(*inner));
    }
}

void RemoveStartEndString(std::string& str, std::string_view startStr, std::string_view endStr) {
    int startIndex = 0;
    while (!str.empty() && GetStartEndString(str, startStr, endStr, startIndex, true)) continue;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, const std::vector<std::string>& separators) {
    std::vector<std::string> parts(1);
    while (!text.empty()) {
        const auto separator =
            std::ranges::find_if(separators, [&](const std::string& s) { return !s.empty() && text.starts_with(s); });
        if (separator == separators.end()) {
            parts.back() += text.front();
            text.remove_prefix(1);
        } else {
            parts.emplace_back();
            text.remove_prefix(separator->size());
        }
    }
    std::erase(parts, "");
    return parts;
}

}  // namespace KavriFramework::StringExtension
