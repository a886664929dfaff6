/*
 * Runs a program whose standard input and output are both one end of a socket pair, and talks to
 * it in lines over the other. A channel of -1 marks that Finish has run; hasEnded marks that the
 * process was waited for, after which its id may belong to another. AwaitEnd can set the second
 * while the channel stays open, so late output can still be heard.
 */
#include "module/ChildProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Kiln::Bench {

ChildProcess::ChildProcess(std::vector<std::string> command) {
    int ends[2];
    // Close-on-exec keeps the original descriptors out of the program, while the copies that dup2
    // makes stay open. Had it inherited this side's end, closing the channel here would not end
    // its input.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("no socket pair");
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    const int failure = posix_spawnp(&id, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy left open, Hear would wait for ever on a program that has gone, never reading
    // an end.
    close(ends[1]);
    channel = ends[0];
    if (failure == 0) return;
    close(channel);
    throw std::runtime_error("cannot start " + command[0]);
}

ChildProcess::~ChildProcess() {
    Finish();
}

std::optional<int> ChildProcess::Finish() {
    if (channel < 0) return ending;
    // Closing comes before waiting, because a program blocked on its input ends only once it sees
    // the end of it.
    close(std::exchange(channel, -1));
    int status = 0;
    if (!hasEnded && waitpid(id, &status, 0) == id) Reap(status);
    return ending;
}

void ChildProcess::Reap(int status) {
    hasEnded = true;
    // An exit leaves the ending empty whatever its code, while death by SIGKILL stores 9.
    if (WIFSIGNALED(status)) ending = WTERMSIG(status);
}

std::string ChildProcess::Ask(const std::string& line) {
    Tell(line);
    try {
        return Hear();
    } catch (const std::runtime_error&) {
        throw std::runtime_error("no answer to " + line);
    }
}

void ChildProcess::Tell(const std::string& line) {
    const std::string question = line + '\n';
    // Without the flag, writing to a program that has gone would raise SIGPIPE, which by default
    // kills this process. The loss shows in the next Hear.
    send(channel, question.data(), question.size(), MSG_NOSIGNAL);
}

std::string ChildProcess::Hear() {
    // Text past the newline waits in the buffer, so a line already received is returned without
    // another read, which could block.
    for (std::size_t end = heard.find('\n'); end == std::string::npos; end = heard.find('\n')) {
        char buffer[4096];
        const ssize_t length = read(channel, buffer, sizeof buffer);
        if (length <= 0) throw std::runtime_error("the program has gone");
        heard.append(buffer, length);
    }
    const std::size_t end = heard.find('\n');
    std::string line = heard.substr(0, end + 1);
    heard.erase(0, end + 1);
    return line;
}

void ChildProcess::EndInput() {
    shutdown(channel, SHUT_WR);
}

void ChildProcess::Signal(int signal) {
    if (!hasEnded) kill(id, signal);
}

bool ChildProcess::AwaitEnd(double seconds) {
    if (hasEnded) return true;
    const int process = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
    if (process < 0) throw std::runtime_error("cannot watch the process");
    pollfd watched{.fd = process, .events = POLLIN};
    // A process descriptor turns readable when the process ends, so the wait can have a limit: 1.5
    // seconds becomes 1500 ms.
    const bool isReady = poll(&watched, 1, static_cast<int>(seconds * 1000)) == 1;
    close(process);
    int status = 0;
    if (isReady && waitpid(id, &status, 0) == id) Reap(status);
    return hasEnded;
}

double ChildProcess::CpuSeconds() const {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(id, &clock) != 0 || clock_gettime(clock, &time) != 0)
        throw std::runtime_error("the process has gone");
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double ChildProcess::ResidentMb() const {
    double pages = 0, residentPages = 0;
    // The second figure is the resident page count; the first is read only to pass over it. 25,600
    // pages of 4096 bytes give 100 MB.
    std::ifstream(fmt::format("/proc/{}/statm", id)) >> pages >> residentPages;
    return residentPages * getpagesize() / (1 << 20);
}

namespace {

/// A mapping's line begins with its range of addresses, "start-end" in hexadecimal; its figures begin with a name.
bool IsMappingLine(std::string_view line) {
    const std::string_view range = line.substr(0, line.find(' '));
    return range.find('-') != range.npos &&
           std::ranges::all_of(range, [](char c) { return c == '-' || std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

double ChildProcess::ResidentMbOf(std::string_view file) const {
    // Each mapping's line names its file last, and a line of its figures "Rss:" follows it.
    std::ifstream maps(fmt::format("/proc/{}/smaps", id));
    bool inFile = false;
    double kilobytes = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.starts_with("Rss:")) {
            // The figure belongs to the mapping line last seen, and a file mapped in several
            // pieces is summed over them.
            if (inFile) kilobytes += std::stod(line.substr(4));
        } else if (IsMappingLine(line)) {
            const auto path = line.find('/');
            inFile = path != line.npos && std::string_view(line).substr(path).find(file) != std::string_view::npos;
        }
    }
    return kilobytes / 1024;
}

}  // namespace Kiln::Bench
