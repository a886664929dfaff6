#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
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

    /// Ends its input and waits for it to end. The signal that killed it; none when it exited.
    std::optional<int> Finish();

    /// Of all its threads, since it started.
    double CpuSeconds() const;
    double ResidentMb() const;

private:
    pid_t id = 0;
    int channel = -1;
    std::optional<int> ending;
};

}  // namespace Kiln::Bench
