#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

namespace KilnHost {

/// The module's object model, whose objects parse in time linear in the text, as a phone app's would: a server's reply
/// of many keys passes through the host on its way to the module.
using Json = Kiln::Json;

/// Invalid UTF-8 is replaced.
std::string Dump(const Json& value);

/// URL-safe and unpadded.
std::string ToBase64Url(std::string_view bytes);

/// The standard, padded form. Throws `std::invalid_argument` for anything else.
std::string FromBase64(std::string_view text);

std::string Md5Hex(std::string_view bytes);

}  // namespace KilnHost
