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

    /// Waits for the next line; none once the input has ended, or a stop was asked for.
    std::optional<std::string> Next();

    /// Between frames: true once a stop was asked for, or the input has ended with no line left to carry out.
    bool IsOver();

private:
    /// Reads what has arrived, first waiting until something does, or a stop is asked for, when `wait` is set.
    void Fill(bool wait);
    bool HasLine() const;

    int file;
    std::string buffer;
    bool hasEnded = false;
};

}  // namespace KilnHost
