#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace KilnHost {

using Json = nlohmann::ordered_json;

/// Invalid UTF-8 is replaced.
std::string Dump(const Json& value);

/// URL-safe and unpadded.
std::string ToBase64Url(std::string_view bytes);

/// The standard, padded form. Throws `std::invalid_argument` for anything else.
std::string FromBase64(std::string_view text);

std::string Md5Hex(std::string_view bytes);

}  // namespace KilnHost
