#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Kiln::Pack {

struct BuildSummary {
    std::size_t assets = 0;
    /// Slow steps whose result was not in the cache.
    int stepsRun = 0;
};

/// Builds a content folder into "builtin", "served" and "cache" under `output`. A mistake in the content throws a
/// std::runtime_error with one "file:line: message" a line, before anything but the cache has been written.
/// Results cached under another `toolVersion` are not used.
BuildSummary BuildContent(const std::filesystem::path& content, const std::filesystem::path& output,
                          const std::string& toolVersion = {});

}  // namespace Kiln::Pack
