#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln::Bench {

/// A program that answers each line of its input with one line, and ends when its input does.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Waits for it to end.
    ~ChildProcess();

    /// Throws when the program has gone.
    std::string Ask(const std::string& line);

    /// Sends a line and does not wait for its answer.
    void Tell(const std::string& line);
    /// The next line that it writes; throws when it has gone without one.
    std::string Hear();

    /// Ends its input; what it writes can still be heard.
    void EndInput();
    void Signal(int signal);

    /// False when it is still running after that long.
    bool AwaitEnd(double seconds);

    /// Ends its input and waits for it to end. The signal that killed it; none when it exited.
    std::optional<int> Finish();

    /// Of all its threads, since it started.
    double CpuSeconds() const;
    double ResidentMb() const;
    /// What it holds resident of the files whose paths contain `file`, such as a library's code.
    double ResidentMbOf(std::string_view file) const;

private:
    void Reap(int status);

    pid_t id = 0;
    int channel = -1;
    bool hasEnded = false;
    std::optional<int> ending;
    std::string heard;
};

}  // namespace Kiln::Bench
