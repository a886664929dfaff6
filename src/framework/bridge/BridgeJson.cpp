#include "framework/bridge/BridgeJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>

#include "platform/base/Strings.h"

namespace KavriFramework::BridgeJson {

using namespace Kiln;

Json ParseObject(std::string_view text) {
    Json object = ParseJson(text);
    JsonRead::RequireObject(object);
    return object;
}

const Json* Find(const Json& object, const char* key) {
    const auto member = object.find(key);
    return member == object.end() || member->is_null() ? nullptr : &*member;
}

const Json& Require(const Json& object, const char* key) {
    const Json* member = Find(object, key);
    if (!member) throw JsonError(fmt::format("\"{}\" is missing", key));
    return *member;
}

std::string ToText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : DumpJson(value);
}

std::string MemberText(const Json& object, const char* key) {
    const Json* member = Find(object, key);
    return member ? ToText(*member) : std::string();
}

Json ToObject(const Json& value) {
    return value.is_object() ? value : ParseObject(ToText(value));
}

namespace {

template <class Char>
bool IsBlank(Char unit) {
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

std::string ToUtf8(std::string_view id) {
    return std::string(id);
}

std::string ToUtf8(std::u16string_view id) {
    const bool isAscii = std::ranges::all_of(id, [](char16_t unit) { return unit < 0x80; });
    return isAscii ? std::string(id.begin(), id.end()) : Utf::FromUtf16(id);
}

/// The distinct ones of `views`, in the order of their first appearance: a table of twice their count, open addressed,
/// so that many ids cost a few cache misses each rather than a node each.
template <class View>
std::vector<View> Distinct(const std::vector<View>& views) {
    std::size_t slots = 1;
    while (slots < 2 * views.size()) slots *= 2;
    std::vector<const View*> table(slots, nullptr);
    std::vector<View> distinct;
    for (const View& view : views) {
        std::size_t at = std::hash<View>{}(view) & (slots - 1);
        while (table[at] && *table[at] != view) at = (at + 1) & (slots - 1);
        if (table[at]) continue;
        table[at] = &view;
        distinct.push_back(view);
    }
    return distinct;
}

/// The same search in text of either width. The next key is looked for from the last one's closing quote, which may
/// open it.
template <class Char>
std::vector<std::string> SearchCallbackIds(std::basic_string_view<Char> text) {
    using View = std::basic_string_view<Char>;
    static constexpr std::array<Char, 12> kKey = [] {
        std::array<Char, 12> key{};
        std::ranges::copy(std::string_view("\"callbackId\""), key.begin());
        return key;
    }();
    static constexpr std::array<Char, 2> kIdEnds{'"', '\\'};
    const View key(kKey.data(), kKey.size());
    const View idEnds(kIdEnds.data(), kIdEnds.size());
    const auto skipBlanks = [&](std::size_t at) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        return at;
    };

    std::vector<View> found;
    for (std::size_t at = text.find(key); at != View::npos; at = text.find(key, at + key.size() - 1)) {
        const std::size_t colon = skipBlanks(at + key.size());
        if (colon == text.size() || text[colon] != ':') continue;
        const std::size_t open = skipBlanks(colon + 1);
        if (open == text.size() || text[open] != '"') continue;
        // Each unit takes at least a byte in UTF-8, so no longer stretch can hold an id that is taken.
        const View stretch = text.substr(open + 1, kLongestCallbackId + 1);
        const std::size_t close = stretch.find_first_of(idEnds);
        if (close == View::npos || stretch[close] != '"') continue;
        found.push_back(stretch.substr(0, close));
    }
    std::vector<std::string> ids;
    for (const View id : Distinct(found)) {
        std::string converted = ToUtf8(id);
        if (converted.size() <= kLongestCallbackId) ids.push_back(std::move(converted));
    }
    return ids;
}

}  // namespace

std::vector<std::string> FindCallbackIds(std::string_view text) {
    return SearchCallbackIds(text);
}

std::vector<std::string> FindCallbackIds(std::u16string_view text) {
    return SearchCallbackIds(text);
}

}  // namespace KavriFramework::BridgeJson
