#include "framework/bridge/BridgeJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

std::vector<std::string> FindCallbackIds(std::string_view piece, std::size_t most) {
    constexpr std::string_view kKey = "\"callbackId\"";
    const auto skipBlanks = [](std::string_view text) {
        return text.substr(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    };
    std::vector<std::string> ids;
    for (std::size_t at = piece.find(kKey); at != std::string_view::npos && ids.size() < most;
         at = piece.find(kKey, at + 1)) {
        std::string_view rest = skipBlanks(piece.substr(at + kKey.size()));
        if (!rest.starts_with(':')) continue;
        rest = skipBlanks(rest.substr(1));
        if (!rest.starts_with('"')) continue;
        const std::size_t close = rest.find_first_of("\"\\", 1);
        if (close == std::string_view::npos || rest[close] != '"' || close - 1 > kLongestCallbackId) continue;
        ids.emplace_back(rest.substr(1, close - 1));
    }
    return ids;
}

}  // namespace KavriFramework::BridgeJson
