#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/base/FunctionRef.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "support/TempFolder.h"

namespace Kiln::Testing {

/// A runtime on a virtual clock, with a fixed seed and a persistent folder of its own.
/// An error line that the test has not taken with `TakeErrors` fails it.
class RuntimeTest : public testing::Test, public TimeSource {
public:
    Seconds Monotonic() const override { return now; }
    std::int64_t WallMs() const override;
    void Advance(Seconds step) override;

protected:
    static constexpr std::int64_t kStartWallMs = 1'700'000'000'000;

    /// Change `options` in a constructor, or before `Restart`. Clear `timeSource` for the real clock and I/O thread.
    RuntimeTest();
    void SetUp() override { Start(); }
    void TearDown() override;

    /// Runs after each start: register the layers under test here, the base class's first.
    virtual void OnStart() {}

    /// Lets a server that shares the virtual clock work. True when it did anything.
    virtual bool PumpPeers() { return false; }

    void Start();
    void Stop() { runtime.reset(); }

    /// As when the app is quit and opened again: files stay.
    void Restart();

    /// Does all runnable background work, without moving the clock or running a frame.
    void Settle();

    /// Each frame settles, moves the clock by one period of the target rate, and runs.
    virtual void Frame();
    void Frames(int count);
    void RunFor(Seconds duration);

    /// False when `done` has not held within `limit`.
    [[nodiscard]] bool RunUntil(FunctionRef<bool()> done, Seconds limit = 30);

    /// The error and exception lines, or all lines, since they were last taken.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeLog();

    /// Runs `attempt` again and again. Inside it, `WithFailure` makes the first file operation fail, the next time the
    /// second, and so on until a run meets no failure.
    void ForEachFailingFileOperation(FunctionRef<void()> attempt);
    void WithFailure(FunctionRef<void()> body);

    TempFolder folder;
    RuntimeOptions options;

    /// What the module has passed to the host.
    struct HostCall {
        std::string method;
        std::string text;
    };
    std::vector<HostCall> hostCalls;

private:
    void Record(const LogEntry& entry);

    std::atomic<Seconds> now = 0;
    std::mutex logMutex;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    int failingOperation = 0;
    std::atomic<int> operationsSeen = 0;
    std::optional<Runtime> runtime;
};

}  // namespace Kiln::Testing
