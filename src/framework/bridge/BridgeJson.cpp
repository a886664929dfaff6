#include "framework/bridge/BridgeJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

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

/// An id as it is asked about: in UTF-8, and too long when it takes more than `kLongestCallbackId` bytes.
class Utf8Id {
public:
    explicit Utf8Id(std::string_view id) : text(id) {}
    /// Plain ASCII is copied into the object itself; anything else is converted. Each unit takes a byte at least, so
    /// more units than `kLongestCallbackId` are too long unconverted.
    explicit Utf8Id(std::u16string_view id) : tooLong(id.size() > kLongestCallbackId) {
        if (tooLong) return;
        if (std::ranges::all_of(id, [](char16_t unit) { return unit < 0x80; })) {
            std::ranges::transform(id, ascii.begin(), [](char16_t unit) { return static_cast<char>(unit); });
            text = std::string_view(ascii.data(), id.size());
        } else {
            converted = Utf::FromUtf16(id);
            text = converted;
        }
    }
    Utf8Id(const Utf8Id&) = delete;
    Utf8Id& operator=(const Utf8Id&) = delete;

    bool IsTaken() const { return !tooLong && text.size() <= kLongestCallbackId; }
    std::string_view Text() const { return text; }

private:
    std::array<char, kLongestCallbackId> ascii{};
    std::string converted;
    std::string_view text;
    bool tooLong = false;
};

/// The same search in text of either width. The next key is looked for from the last one's closing quote, which may
/// open it.
template <class Char>
std::vector<std::string> SearchCallbackIds(std::basic_string_view<Char> text, IsAwaited isAwaited) {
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

    // At most as many as are awaited, so a search of them stays short.
    std::vector<std::string> found;
    for (std::size_t at = text.find(key); at != View::npos; at = text.find(key, at + key.size() - 1)) {
        const std::size_t colon = skipBlanks(at + key.size());
        if (colon == text.size() || text[colon] != ':') continue;
        const std::size_t open = skipBlanks(colon + 1);
        if (open == text.size() || text[open] != '"') continue;
        // Each unit takes at least a byte in UTF-8, so no longer stretch can hold an id that is taken.
        const View stretch = text.substr(open + 1, kLongestCallbackId + 1);
        const std::size_t close = stretch.find_first_of(idEnds);
        if (close == View::npos || stretch[close] != '"') continue;
        const Utf8Id id(stretch.substr(0, close));
        if (id.IsTaken() && isAwaited(id.Text()) && std::ranges::find(found, id.Text()) == found.end())
            found.emplace_back(id.Text());
    }
    return found;
}

}  // namespace

std::vector<std::string> FindCallbackIds(std::string_view text, IsAwaited isAwaited) {
    return SearchCallbackIds(text, isAwaited);
}

std::vector<std::string> FindCallbackIds(std::u16string_view text, IsAwaited isAwaited) {
    return SearchCallbackIds(text, isAwaited);
}

}  // namespace KavriFramework::BridgeJson
