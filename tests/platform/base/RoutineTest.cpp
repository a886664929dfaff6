/*
 * Runs coroutines, timers and pool jobs against a clock that the tests move themselves, a frame or
 * a span at a time. The routines append words to one shared string, so a single comparison shows
 * both what ran and in which order. They are started through a scope, which can end them at a
 * wait.
 */
#include "platform/base/Completion.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Scope.h"
#include "platform/base/Threads.h"
#include "support/RuntimeTest.h"

namespace Kiln {
namespace {

using namespace testing;

class Routines : public Testing::RuntimeTest {
protected:
    // Writes its mark when the coroutine frame that holds it is torn down, whether by a return, an
    // exception or a stop.
    struct Farewell {
        ~Farewell() { *trace += "~ "; }
        std::string* trace;
    };

    Task<int> Fetch(Completion<int> reply) {
        const Farewell farewell{&trace};
        const int value = co_await reply;
        if (value < 0) throw std::runtime_error("negative");
        co_return value;
    }

    Task<> Use(Completion<int> reply) {
        trace += "begun ";
        const int value = co_await Fetch(reply);
        trace += std::to_string(value);
    }

    // Both parameters are taken by value because a coroutine outlives the call that starts it: a
    // reference to a temporary would dangle after the first wait.
    Task<> Mark(FrameWait wait, std::string word) {
        co_await wait;
        trace += word;
    }

    Task<> EndOwnScope() {
        const Farewell farewell{&trace};
        scope.End();
        trace += "still running ";
        co_await NextFrame();
        trace += "too far";
    }

    // Declared before the scope and so destroyed after it: a Farewell that runs while the scope
    // goes still has its string.
    std::string trace;
    Scope scope;
};

TEST_F(Routines, RunToTheirFirstWaitAndPassResultsUp) {
    const Completion<int> reply;
    const Routine routine = scope.StartRoutine(Use(reply));
    EXPECT_EQ(trace, "begun ");
    reply.Set(4);
    // Fetch's locals are gone before Use resumes, so the mark comes ahead of the 4.
    EXPECT_EQ(trace, "begun ~ 4");
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(Routines, EndWithTheirScopeACancellationOrAnException) {
    const Completion<int> late;
    const Completion<int> cancelled;
    const Completion<int> failing;
    for (const auto& reply : {late, cancelled, failing}) scope.StartRoutine(Use(reply));
    trace.clear();
    cancelled.Cancel();
    failing.Set(-1);
    scope.End();
    late.Set(1);
    // One mark each for the cancelled, the failed and the stopped routine. No number follows,
    // because Use never resumes after its wait, not even when the late reply is set.
    EXPECT_EQ(trace, "~ ~ ~ ");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("negative")));
}

TEST_F(Routines, OneStoppedWhileItRunsEndsAtItsNextWait) {
    scope.StartRoutine(EndOwnScope());
    Frames(2);
    // Ending the scope does not cut the running code short: it goes on to its next co_await and is
    // torn down there.
    EXPECT_EQ(trace, "still running ~ ");
}

TEST_F(Routines, WaitForFramesAndForScaledOrRealTime) {
    FrameTime::SetScale(0.5);
    scope.StartRoutine(Mark(Wait(1), "scaled "));
    scope.StartRoutine(Mark(WaitRealtime(1), "real "));
    scope.StartRoutine(Mark(WaitUntil([this] { return trace.ends_with("real "); }), "until "));
    scope.StartRoutine(Mark(WaitFrames(2), "two "));
    scope.StartRoutine(Mark(EndOfFrame(), "end "));
    scope.StartRoutine(Mark(NextFrame(), "next "));
    // At half speed one scaled second lasts two real ones. The real wait is over well within these
    // 119 frames, and the scaled one ends on the 120th.
    Frames(119);
    EXPECT_EQ(trace, "next end two real until ");
    Frames(1);
    EXPECT_THAT(trace, EndsWith("scaled "));
}

TEST_F(Routines, BelowThirtyFramesASecondTheFirstWaitThatFallsDueBringsTheNextFrameForward) {
    FrameLoop::SetTargetFrameRate(5);
    Frame();
    EXPECT_DOUBLE_EQ(FrameLoop::TimeToNextFrame(), 0.2);
    FrameTime::SetScale(0.5);
    scope.StartRoutine(Mark(Wait(0.08), "scaled "));
    // 0.08 s of game time at a scale of 0.5 is 0.16 s of real time, sooner than the 0.2 s between
    // frames.
    EXPECT_NEAR(FrameLoop::TimeToNextFrame(), 0.16, 1e-9);
    scope.StartRoutine(Mark(WaitRealtime(0.1), "real "));
    EXPECT_NEAR(FrameLoop::TimeToNextFrame(), 0.1, 1e-9);
    // The handle has to be held, since a timer goes with it.
    const ClockTimer timer = ClockTimer::After(0.05, [this] { trace += "timer "; });
    EXPECT_NEAR(FrameLoop::TimeToNextFrame(), 0.05, 1e-9);

    FrameLoop::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(FrameLoop::TimeToNextFrame(), 1.0 / 30) << "frames stay evenly spaced";
}

TEST_F(Routines, GameTimeMovesHalfASecondAtMostAndNotInTheBackground) {
    Frame();
    Advance(10);
    Frame();
    EXPECT_FLOAT_EQ(FrameTime::Delta(), 0.5);

    const Seconds before = FrameTime::Now();
    int ticks = 0;
    const auto timer = ClockTimer::Every(1, [&] { ++ticks; });
    FrameLoop::SetPaused(true);
    RunFor(3);
    EXPECT_EQ(FrameTime::Now(), before);
    // The timer follows the real clock, so it ticks three times in three seconds while game time
    // stands still.
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, ATimerDiesWithItsHandle) {
    auto kept = ClockTimer::After(2, [&] { trace += "kept"; });
    // The temporary handle dies at the end of this statement, a second before its timer would
    // fire.
    std::ignore = ClockTimer::After(1, [&] { trace += "dropped"; });
    RunFor(1.9);
    EXPECT_TRUE(kept.IsPending());
    RunFor(0.1);
    EXPECT_EQ(trace, "kept");
}

TEST_F(Routines, PoolContinuationsArriveInRequestOrderAndAStrandKeepsItsOrder) {
    std::vector<int> continued;
    std::vector<int> stranded;
    std::vector<int> expected;
    const Context strand = Context::Strand();
    for (int job = 0; job < 200; ++job) {
        expected.push_back(job);
        // The number is captured by value, as the callbacks run after the loop has moved on.
        ThreadPool::Run([] { EXPECT_FALSE(MainThread::IsCurrent()); }, [&, job] { continued.push_back(job); });
        strand.Post([&, job] { stranded.push_back(job); });
    }
    Frame();
    EXPECT_EQ(continued, expected);
    EXPECT_EQ(stranded, expected);
}

TEST_F(Routines, ABlockingWaitMovesTheClockAndShutdownWakesSleepers) {
    bool woken = false;
    ThreadPool::Run([] { ThreadPool::Sleep(5); }, [&] { woken = true; });
    // Still asleep when the test body ends, since the clock stands near 5; shutdown then wakes it,
    // and Sleep returns false.
    ThreadPool::Run([] { EXPECT_FALSE(ThreadPool::Sleep(1e6)); });
    Background::WaitUntil([&] { return woken; });
    EXPECT_NEAR(Clock::Now(), 5, 0.05);
}

}  // namespace
}  // namespace Kiln
