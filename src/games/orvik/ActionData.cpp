/*
 * Turns members of the host's JSON into text, so that actions can read them without caring how the
 * host typed them. `Require` builds on `Find`, which parses the whole text again on each call.
 */
#include "games/orvik/ActionData.h"

#include <nlohmann/json.hpp>

#include "framework/bridge/BridgeJson.h"
#include "framework/extensions/DebugManager.h"

namespace Orvik::ActionData {

std::string ToText(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return ToLogText(value.get<bool>());
    if (value.is_number_float()) return ToLogText(value.get<double>());
    return BridgeJson::ToText(value);
}

std::optional<std::string> Find(std::string_view data, const char* key) {
    const Json object = BridgeJson::ParseObject(data);
    const auto member = object.find(key);
    // Only an absent key counts as missing. For {"reset":null} the result is present but empty, so
    // `Require` accepts it too.
    if (member == object.end()) return std::nullopt;
    return ToText(*member);
}

std::string Require(std::string_view data, const char* key) {
    std::optional<std::string> text = Find(data, key);
    if (!text) throw JsonError(fmt::format("\"{}\" is missing", key));
    return std::move(*text);
}

void RequireFinite(std::initializer_list<float> numbers) {
    for (const float number : numbers) {
        if (!std::isfinite(number)) throw JsonError("a number is out of range");
    }
}

bool IsMissing(std::string_view action, std::string_view data) {
    if (data.empty()) DebugManager::LogError(fmt::format("{}() json is null or empty", action));
    // Only zero length counts: "{}" and "null" pass and are left to the parser.
    return data.empty();
}

}  // namespace Orvik::ActionData
