/*
 * Finds the install folder from Linux's link to the running program, and the data folder from the
 * environment.
 */
#include "host/Options.h"

#include <cstdlib>

namespace KilnHost {

std::filesystem::path InstallFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome != '\0') return std::filesystem::path(dataHome) / "kiln";
    const char* home = std::getenv("HOME");
    // Without HOME the folder is relative to the working directory.
    return std::filesystem::path(home ? home : ".") / ".local/share/kiln";
}

}  // namespace KilnHost
