/*
 * Runs a runtime under test on a clock that the fixture itself supplies. Each frame finishes
 * background work before time moves, so results do not depend on thread timing. Log lines are
 * gathered for the tests to take, and file operations can be made to fail one by one.
 */
#include "support/RuntimeTest.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/base/FrameLoop.h"
#include "platform/base/Threads.h"

namespace Kiln::Testing {

using namespace std::chrono_literals;

RuntimeTest::RuntimeTest() {
    options.persistentFolder = folder / "persistent";
    options.builtInFolder = BuildFolder() / "content" / "builtin";
    options.timeSource = this;
    options.seed = 1;
    options.callHost = [this](const std::string& method, const std::string& text) {
        hostCalls.push_back({method, text});
    };
}

std::int64_t RuntimeTest::WallMs() const {
    // Rounded, not cut off: after one frame of 1/60 s the wall clock has moved by 17 ms.
    return kStartWallMs + std::llround(now * 1000);
}

void RuntimeTest::Advance(Seconds step) {
    // Time stands still as long as a peer has work to do at the present moment.
    if (!PumpPeers()) now = now + step;
}

void RuntimeTest::TearDown() {
    // Stopping first lets errors logged during shutdown count as well.
    Stop();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "unexpected error lines";
}

void RuntimeTest::Start() {
    runtime.emplace(options);
    // Set before `OnStart`, so errors from registering layers are recorded.
    Log::SetSink([this](const LogEntry& entry) { Record(entry); });
    OnStart();
}

void RuntimeTest::Restart() {
    Stop();
    Start();
}

void RuntimeTest::Settle() {
    // Measured on the real clock, since the virtual one does not move in here.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (bool busy = true; busy;) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("background work does not end");
        busy = Background::Pump();
        // `|=` calls `PumpPeers` even when background work was done. The loop ends after a round
        // in which neither did anything, as each may make work for the other.
        busy |= PumpPeers();
    }
}

void RuntimeTest::Frame() {
    if (options.timeSource) {
        Settle();
        now = now + 1.0 / FrameLoop::TargetFrameRate();
    } else {
        std::this_thread::sleep_for(1ms);
    }
    FrameLoop::RunFrame();
}

void RuntimeTest::Frames(int count) {
    while (count-- > 0) Frame();
}

void RuntimeTest::RunFor(Seconds duration) {
    std::ignore = RunUntil([] { return false; }, duration);
}

bool RuntimeTest::RunUntil(FunctionRef<bool()> done, Seconds limit) {
    // The slack absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1, which
    // would cost an extra frame.
    const Seconds end = Clock::Now() + limit - 1e-7;
    while (!done()) {
        if (Clock::Now() >= end) return false;
        Frame();
    }
    return true;
}

std::vector<std::string> RuntimeTest::TakeErrors() {
    const std::scoped_lock lock(logMutex);
    return std::exchange(errors, {});
}

std::vector<std::string> RuntimeTest::TakeLog() {
    const std::scoped_lock lock(logMutex);
    return std::exchange(lines, {});
}

void RuntimeTest::ForEachFailingFileOperation(FunctionRef<void()> attempt) {
    for (failingOperation = 1; !HasFatalFailure(); ++failingOperation) {
        SCOPED_TRACE(testing::Message() << "with file operation " << failingOperation << " failing");
        operationsSeen = 0;
        attempt();
        TakeErrors();
        // With two operations, attempts 1 and 2 each meet a failure; the third sees only 2 < 3 and
        // ends the loop.
        if (operationsSeen < failingOperation) break;
    }
    EXPECT_GT(failingOperation, 1) << "no file operation was made";
}

void RuntimeTest::WithFailure(FunctionRef<void()> body) {
    // The count runs on over several `WithFailure` calls in one attempt, and exactly one operation
    // fails.
    Files::SetFaultHook([this](FileOperation, const Path&) { return ++operationsSeen == failingOperation; });
    body();
    Files::SetFaultHook(nullptr);
}

void RuntimeTest::Record(const LogEntry& entry) {
    const std::scoped_lock lock(logMutex);
    lines.emplace_back(entry.message);
    if (entry.level >= LogLevel::Error) errors.emplace_back(entry.message);
}

}  // namespace Kiln::Testing
