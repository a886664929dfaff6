#pragma once

#include <map>

#include "pack/ContentBuild.h"
#include "pack/Support.h"
#include "support/TempFolder.h"

namespace Kiln::Testing {

/// A content folder of the test's own, built by the real tool. Link `kiln_pack`.
class TestContent {
public:
    /// Texts by their path from the content folder.
    using Sources = std::map<std::string, std::string>;

    /// Adds or replaces those sources, and builds all.
    Pack::BuildSummary Build(const Sources& sources) const {
        for (const auto& [path, text] : sources) Pack::WriteFile(SourceFolder() / path, text);
        return Pack::BuildContent(SourceFolder(), folder / "built");
    }

    Path SourceFolder() const { return folder / "content"; }
    Path BuiltIn() const { return folder / "built/builtin"; }
    Path Served() const { return folder / "built/served"; }

private:
    TempFolder folder;
};

}  // namespace Kiln::Testing
