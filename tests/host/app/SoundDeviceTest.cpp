#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/SoundDevice.h"
#include "support/TempFolder.h"

namespace KilnHost {
namespace {

/// What `action` writes on standard error.
std::string ErrorOutputOf(const std::function<void()>& action) {
    const Kiln::Testing::TempFolder folder;
    const std::string file = (folder / "stderr").string();
    const int kept = dup(STDERR_FILENO);
    const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, STDERR_FILENO);
    close(capture);
    action();
    dup2(kept, STDERR_FILENO);
    close(kept);
    return Kiln::Files::Read(file);
}

/// Sets an environment variable while it lives, and then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) kept = old;
        setenv(name, value, 1);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        if (kept) {
            setenv(name, kept->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> kept;
};

// The sound library chooses its backends from the environment once, when a process first uses it: only a look-up in a
// fresh process each time follows a change, and only one whose output is dropped keeps the library's log, asked for
// here at its most talkative, off the host's standard error. Its null backend is a device on any machine; with no
// backend there is none.
TEST(SoundDevice, IsLookedForQuietlyInAFreshProcessThatFindsWhatTheSoundLibraryFinds) {
    const ScopedVariable talkative("ALSOFT_LOGLEVEL", "3");
    for (const auto& [backends, isFound] :
         {std::pair("null", true), std::pair("none", false), std::pair("null", true)}) {
        const ScopedVariable chosen("ALSOFT_DRIVERS", backends);
        bool found = !isFound;
        EXPECT_EQ(ErrorOutputOf([&] { found = HasSoundDevice(); }), "") << backends;
        EXPECT_EQ(found, isFound) << backends;
    }
}

}  // namespace
}  // namespace KilnHost
