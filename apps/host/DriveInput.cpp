/*
 * Splits a file descriptor's bytes into lines while also watching for a stop signal. The signal
 * handler sets a flag and writes a byte to a pipe; Fill polls that pipe next to the input, so a
 * blocked wait wakes up. Next and IsOver share the buffer and the end flags: Next may block for a
 * line, while IsOver polls without waiting.
 */
#include "host/DriveInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace KilnHost {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};
constexpr std::size_t kReadSize = 64 * 1024;

/// What the signal handler may touch.
std::atomic<bool> isStopAsked = false;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");
int wakeEnds[2] = {-1, -1};

void OnStopSignal(int /*signal*/) {
    // write() may change errno, which the interrupted code could be about to read.
    const int interrupted = errno;
    isStopAsked = true;
    const char byte = 0;
    // The result can be ignored: the flag already holds the request, and a full pipe wakes poll
    // just as well.
    [[maybe_unused]] const ssize_t written = write(wakeEnds[1], &byte, 1);
    errno = interrupted;
}

struct sigaction previous[std::size(kStopSignals)];

}  // namespace

DriveInput::DriveInput(int file) : file(file) {
    if (wakeEnds[0] >= 0) throw std::logic_error("one drive input at a time");
    if (pipe2(wakeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    // The pipe exists and the flag is cleared before the handlers go in, so a signal that comes
    // right after is not lost.
    isStopAsked = false;
    struct sigaction action{};
    action.sa_handler = &OnStopSignal;
    // A second signal ends the host at once, even while a frame is stuck.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < std::size(kStopSignals); ++index)
        sigaction(kStopSignals[index], &action, &previous[index]);
}

DriveInput::~DriveInput() {
    // The handlers are put back first, so that none of them writes to a closed pipe.
    for (std::size_t index = 0; index < std::size(kStopSignals); ++index)
        sigaction(kStopSignals[index], &previous[index], nullptr);
    for (int& end : wakeEnds) close(std::exchange(end, -1));
}

std::optional<std::string> DriveInput::Next() {
    for (;;) {
        if (isStopAsked) return std::nullopt;
        if (const std::size_t end = buffer.find('\n'); end != std::string::npos) {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            while (!hasEnded && Fill(false)) {
            }
            hasEndedBeforeCommand = hasEnded;
            return line;
        }
        if (hasEnded) {
            hasEndedBeforeCommand = true;
            // A last line without a newline is still handed out, once; the emptied buffer makes
            // the next call return none.
            return buffer.empty() ? std::nullopt : std::optional(std::exchange(buffer, {}));
        }
        Fill(true);
    }
}

bool DriveInput::IsOver() {
    if (isStopAsked) return true;
    if (hasEndedBeforeCommand || HasLine()) return false;
    if (!hasEnded) Fill(false);
    return hasEnded && !HasLine();
}

bool DriveInput::HasLine() const {
    return buffer.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool DriveInput::Fill(bool wait) {
    pollfd watched[] = {{.fd = file, .events = POLLIN}, {.fd = wakeEnds[0], .events = POLLIN}};
    if (poll(watched, std::size(watched), wait ? -1 : 0) <= 0) return false;
    // Only the stop pipe woke the poll; Next sees the flag on its next turn.
    if (watched[0].revents == 0) return false;
    char bytes[kReadSize];
    const ssize_t length = read(file, bytes, sizeof bytes);
    if (length > 0) buffer.append(bytes, static_cast<std::size_t>(length));
    // A read of zero bytes means the end. EINTR and EAGAIN leave the input open for another try,
    // and other errors count as its end.
    if (length == 0 || (length < 0 && errno != EINTR && errno != EAGAIN)) hasEnded = true;
    return length >= 0 || hasEnded;
}

}  // namespace KilnHost
