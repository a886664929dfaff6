/*
 * Tries the default OpenAL device in a forked child and reads the answer from its exit code.
 */
#include "host/SoundDevice.h"

#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KilnHost {
namespace {

[[noreturn]] void AnswerInChild() {
    if (const int nothing = open("/dev/null", O_WRONLY); nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
    }
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (device) alcCloseDevice(device);
    // `_exit` skips the exit handlers and the stdio buffers that the child has copied from its
    // parent.
    _exit(device ? 0 : 1);
}

}  // namespace

bool HasSoundDevice() {
    const pid_t child = fork();
    if (child == 0) AnswerInChild();
    int status = 0;
    // When it cannot be asked, the module finds out for itself.
    if (child < 0 || waitpid(child, &status, 0) != child) return true;
    // A child that a signal has ended, as in a crash, counts as no device.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace KilnHost
