/*
 * Writes results below a root and remembers the paths made in this run. Putting and linking claim
 * their path first, so making one twice is an error. Removal deletes whatever is unclaimed, and so
 * has to come after the puts and links of its folder.
 */
#include "pack/OutputFolder.h"

namespace Kiln::Pack {

fs::path OutputFolder::Claim(const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    if (normal != path || path.is_absolute() || *normal.begin() == "..") {
        throw SourceError(path.string(), "this is no plain path inside the output folder");
    }
    if (!files.insert(root / path).second) {
        throw SourceError(path.string(), "two sources make this file");
    }
    return root / path;
}

void OutputFolder::Put(const fs::path& path, std::string_view bytes) {
    const fs::path file = Claim(path);
    std::error_code missing;
    // The size of a missing file comes back as the largest number, which no content has, so the
    // file is written without being read first.
    if (fs::file_size(file, missing) != bytes.size() || ReadFile(file) != bytes) {
        WriteFile(file, bytes);
    }
}

void OutputFolder::Link(const fs::path& path, const fs::path& existing) {
    const fs::path file = Claim(path);
    std::error_code missing;
    if (!fs::equivalent(file, root / existing, missing)) {
        fs::create_directories(file.parent_path());
        // A hard link cannot be made over an existing name.
        fs::remove(file);
        fs::create_hard_link(root / existing, file);
    }
}

void OutputFolder::RemoveOthers(const fs::path& folder) {
    for (const fs::path& file : ListFiles(root / folder)) {
        if (files.contains(file)) {
            continue;
        }
        fs::remove(file);
        for (fs::path parent = file.parent_path(); parent != root && fs::is_empty(parent);
             parent = parent.parent_path()) {
            fs::remove(parent);
        }
    }
}

}  // namespace Kiln::Pack
