#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "games/orvik/Orvik.h"
#include "platform/base/Json.h"

/// Reading what the host sends. Keys match exactly. Failures throw `JsonError`.
namespace Orvik::ActionData {

/// A text gives its content, a boolean "True" or "False", null nothing, and anything else its JSON.
std::string ToText(const Json& value);

/// A member of the object that `data` holds, as text.
std::optional<std::string> Find(std::string_view data, const char* key);
std::string Require(std::string_view data, const char* key);

/// JSON can hold numbers beyond a float's range.
void RequireFinite(std::initializer_list<float> numbers);

/// True, and an error line that names the action, when it came without data.
bool IsMissing(std::string_view action, std::string_view data);

}  // namespace Orvik::ActionData
