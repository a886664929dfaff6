/*
 * Formats amounts with thousands separators and passes log lines to DebugManager under one shared
 * tag.
 */
#include "games/zambo/game/ZamboHelper.h"

#include "framework/extensions/DebugManager.h"

namespace Zambo::ZamboHelper {
namespace {

constexpr const char* kLogTag = "Zambo";

}  // namespace

std::string KdFormatStr(std::int64_t kd) {
    std::string text = std::to_string(kd);
    const std::ptrdiff_t firstDigit = kd < 0 ? 1 : 0;
    // Going from the right keeps the remaining positions valid; stopping above firstDigit keeps
    // "-125" from becoming "-,125".
    for (std::ptrdiff_t at = std::ssize(text) - 3; at > firstDigit; at -= 3) text.insert(text.begin() + at, ',');
    return text;
}

void Log(std::string_view text) {
    DebugManager::Log(text, kLogTag);
}

void LogError(std::string_view text) {
    DebugManager::LogError(text, kLogTag);
}

}  // namespace Zambo::ZamboHelper
