#pragma once

#include <optional>
#include <string>

namespace KilnHost {

/// The lines of the drive protocol's input, read without blocking between frames, so that a command that runs for long
/// still sees the input end, and SIGTERM or SIGINT, which it turns into a request to stop. One at a time; main thread.
class DriveInput {
public:
    /// Reads `file` (not owned), and takes the two signals until it is destroyed.
    explicit DriveInput(int file);
    DriveInput(const DriveInput&) = delete;
    DriveInput& operator=(const DriveInput&) = delete;
    ~DriveInput();

    /// Waits for the next line; none once the input has ended, or a stop was asked for. Before it hands out a line it
    /// reads, without waiting, what has already arrived, so as to know whether the input had ended by then.
    std::optional<std::string> Next();

    /// Between frames of the command that `Next` handed out: true once a stop was asked for, or when the input has
    /// ended since the command began, with no line left to carry out. A command given as the input's last line, with
    /// its end already there (a script from a file or a pipe), runs to its end.
    bool IsOver();

private:
    /// Reads what has arrived, first waiting until something does, or a stop is asked for, when `wait` is set. False
    /// when there was nothing to read.
    bool Fill(bool wait);
    bool HasLine() const;

    int file;
    std::string buffer;
    bool hasEnded = false;
    /// Whether the input had ended when the command that runs was handed out.
    bool hasEndedBeforeCommand = false;
};

}  // namespace KilnHost
