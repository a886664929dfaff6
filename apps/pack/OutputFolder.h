#pragma once

#include "pack/Support.h"

#include <set>

namespace Kiln::Pack {

/// Brings a folder to exactly the files that are put into it, touching only those that differ.
class OutputFolder {
public:
    explicit OutputFolder(fs::path root) : root(std::move(root)) {}

    void Put(const fs::path& path, std::string_view bytes);
    /// Gives a file that was put a second name.
    void Link(const fs::path& path, const fs::path& existing);
    /// Deletes what earlier builds left under `folder`.
    void RemoveOthers(const fs::path& folder);

private:
    fs::path Claim(const fs::path& path);

    fs::path root;
    std::set<fs::path> files;
};

}  // namespace Kiln::Pack
