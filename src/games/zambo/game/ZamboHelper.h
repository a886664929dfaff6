#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/zambo/Zambo.h"

namespace Zambo::ZamboHelper {

/// With thousands separators: "1,250".
std::string KdFormatStr(std::int64_t kd);

/// Under the game's log tag.
void Log(std::string_view text);
void LogError(std::string_view text);

}  // namespace Zambo::ZamboHelper
