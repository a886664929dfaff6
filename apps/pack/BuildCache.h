#pragma once

#include "pack/Support.h"

#include <mutex>
#include <set>

namespace Kiln::Pack {

/// Results of slow steps, on disk, by the hash of all that went into them. Any thread.
class BuildCache {
public:
    /// `toolVersion` is part of every key, so that a changed generator never meets an older one's results.
    BuildCache(fs::path folder, std::string toolVersion);

    std::string Get(std::string_view inputs, const std::function<std::string()>& make);
    /// Deletes every result that was not asked for.
    void DropUnused();
    int Misses() const { return misses; }

private:
    fs::path folder;
    std::string toolVersion;
    std::mutex mutex;
    std::set<fs::path> used;
    int misses = 0;
};

}  // namespace Kiln::Pack
