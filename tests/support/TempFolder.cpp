/*
 * Makes and removes temporary folders, and finds the build and source folders from the running
 * program.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace Kiln::Testing {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "kiln-test-XXXXXX";
    // Replaces the X's in place, so `pattern` then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

Path BuildFolder() {
    // For /src/build/debug/tests/run this gives /src/build/debug, and `SourceFolder` gives /src.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

Path SourceFolder() {
    return BuildFolder().parent_path().parent_path();
}

}  // namespace Kiln::Testing
