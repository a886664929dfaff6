#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Kiln::Pack {

/// A ZIP archive of those files, by name. Equal files give equal bytes.
std::string WriteZip(const std::map<std::string, std::string_view>& files);

}  // namespace Kiln::Pack
