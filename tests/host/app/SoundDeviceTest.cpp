#include <AL/alc.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>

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

TEST(SoundDevice, IsLookedForQuietlyAndFoundWhereTheSoundLibraryFindsIt) {
    bool isFound = false;
    EXPECT_EQ(ErrorOutputOf([&] { isFound = HasSoundDevice(); }), "");

    bool isOpened = false;
    ErrorOutputOf([&] {
        ALCdevice* const device = alcOpenDevice(nullptr);
        isOpened = device != nullptr;
        if (device) alcCloseDevice(device);
    });
    EXPECT_EQ(isFound, isOpened);
}

}  // namespace
}  // namespace KilnHost
