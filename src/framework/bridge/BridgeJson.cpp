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

}  // namespace KavriFramework::BridgeJson
