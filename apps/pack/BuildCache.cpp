/*
 * Keeps each result in a file named by a hash of the tool version and the inputs, so changed
 * inputs simply lead to another file.
 */
#include "pack/BuildCache.h"

namespace Kiln::Pack {

BuildCache::BuildCache(fs::path folder, std::string toolVersion)
    : folder(std::move(folder)), toolVersion(std::move(toolVersion)) {}

std::string BuildCache::Get(std::string_view inputs, const std::function<std::string()>& make) {
    const fs::path file = folder / Sha256(toolVersion + Sha256(inputs));
    const bool known = fs::exists(file);
    {
        // Only the bookkeeping is locked; make() runs outside, so slow steps can overlap.
        const std::lock_guard lock(mutex);
        used.insert(file);
        misses += known ? 0 : 1;
    }
    if (known) {
        return ReadFile(file);
    }
    std::string result = make();
    WriteFile(file, result);
    return result;
}

void BuildCache::DropUnused() {
    for (const fs::path& file : ListFiles(folder)) {
        if (!used.contains(file)) {
            fs::remove(file);
        }
    }
}

}  // namespace Kiln::Pack
