#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Kiln::Pack {

/// Gives a name's value, or null.
using NameLookup = std::function<const std::string*(const std::string& name)>;

/// Replaces every "${name}" and "${arithmetic}" in the text. Throws std::invalid_argument.
std::string Interpolate(std::string_view text, const NameLookup& lookup);

}  // namespace Kiln::Pack
