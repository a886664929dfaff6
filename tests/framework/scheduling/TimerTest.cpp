/*
 * Drives timers, frame delays and the server clock by advancing the test's time by hand. Timers
 * are checked for when and how often they fire if frames come late, and for who may end them: a
 * callback, an owner or the end of the game. The clock tests feed in server timestamps and compare
 * the estimate with the time advanced since the first one.
 */
#include "framework/FrameworkTest.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/ServerTime.h"
#include "framework/scheduling/TimerManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Scope.h"

namespace KavriFramework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Timers : public FrameworkTest {
protected:
    // The frame itself takes a sixtieth of a second, so that much is left out of the jump and the
    // whole comes to the given stall.
    void FrameAfter(Seconds stall) {
        Advance(stall - 1.0 / 60);
        Frame();
    }

    int fired = 0;
    const Action count = [this] { ++fired; };
};

TEST_F(Timers, ALateRepeatingTimerCatchesUpAndStaysOnItsGrid) {
    TimerManager::Register("tick", 0.1, count);
    // A std::string and a literal with the same text are one key. The second registration is
    // ignored and the first timer stays.
    TimerManager::Register(std::string("tick"), 0.01, [] { FAIL(); });
    // At 0.23 the ticks of 0.1 and 0.2 are due, at 0.29 none, and at 0.31 the one of 0.3. Counted
    // from the late frame instead, the third would not come before 0.33.
    FrameAfter(0.23);
    EXPECT_EQ(fired, 2);
    FrameAfter(0.06);
    EXPECT_EQ(fired, 2);
    FrameAfter(0.02);
    EXPECT_EQ(fired, 3);
}

TEST_F(Timers, CatchingUpStopsWhenTheCallbackUnregisters) {
    TimerManager::Register(this, 0.1, [this] {
        if (++fired == 2) TimerManager::UnRegister(this);
    });
    // Four ticks are due in this frame, but the callback unregisters during the second, so the
    // other two must not follow.
    FrameAfter(0.45);
    FrameAfter(0.45);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, AOneShotFiresOnceEvenWhenLateOrThrowingAndMayRegisterItsKeyAgain) {
    const Action first = [this] {
        TimerManager::Register("once", 0.1, count, true);
        throw std::runtime_error("boom");
    };
    TimerManager::Register("once", 0.1, first, true);
    FrameAfter(0.35);
    // The first callback has put a new timer under its own key and then thrown. The new one must
    // survive that, yet not fire in the same frame.
    EXPECT_EQ(fired, 0);
    FrameAfter(0.35);
    FrameAfter(0.35);
    EXPECT_EQ(fired, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(".Run() error:boom\n")));
}

/// As the lobby's cover waits at five frames a second, where a slip would cost a fifth of a second.
TEST_F(Timers, AOneShotFiresInTheFrameThatReachesItsTimeThoughTheFramesSumToAHairLess) {
    // Each round begins at another clock value, so the three steps of 0.2 seconds are summed with
    // different rounding errors.
    for (int start = 0; start < 20; ++start) {
        FrameLoop::SetTargetFrameRate(60);
        Frames(start);
        FrameLoop::SetTargetFrameRate(5);
        fired = 0;
        TimerManager::Register("cover", 0.6, count, true);
        Frames(2);
        EXPECT_EQ(fired, 0);
        Frame();
        EXPECT_EQ(fired, 1) << "after " << start << " frames";
    }
}

TEST_F(Timers, TheIdleLobbysNextFrameComesWhenATimerFallsDue) {
    FrameLoop::SetTargetFrameRate(5);
    Frame();
    TimerManager::Register("cover", 0.05, count, true);
    // At five frames a second the next frame would be 0.2 seconds away, but the timer brings it
    // forward to 0.05. Unregistering the timer restores the full wait.
    EXPECT_NEAR(FrameLoop::TimeToNextFrame(), 0.05, 1e-9);
    TimerManager::UnRegister("cover");
    EXPECT_DOUBLE_EQ(FrameLoop::TimeToNextFrame(), 0.2);
}

TEST_F(Timers, ATimerEndsWithItsOwnerOrWithTheGame) {
    Scope owner;
    TimerManager::Register("owned", 0.1, {owner, [] { FAIL(); }});
    // Ending the owner removes its timer and frees the key, so the registration that follows is
    // accepted.
    owner.End();
    TimerManager::Register("owned", 0.1, [this] { LeaveGame(); });
    // Due in the same tick as the timer that leaves the game, but registered after it, so it must
    // no longer fire.
    TimerManager::Register("later in the same tick", 0.1, count);
    TimerManager::Register("refused", 0, count);
    RunFor(1);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(TimerManager::IsRegistered("owned"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Register fail! delayTime is unusable")));
}

TEST_F(Timers, ADelayInFramesWaitsThatManyAndAtLeastOne) {
    FrameTaskRunner::StartDelayRunFrame(count, 3);
    FrameTaskRunner::StartDelayRunFrame(count, 0);
    // A delay of 0 still waits for the next frame, which gives the first 1. The delay of 3 gives
    // the 2 after the third frame.
    for (const int expected : {0, 1, 1, 2, 2}) {
        EXPECT_EQ(fired, expected);
        Frame();
    }
}

using ServerClock = FrameworkTest;

TEST_F(ServerClock, TheFirstRecordIsTheReferenceAndTheMedianDelayCorrectsCountdowns) {
    constexpr std::int64_t kNoonMs = 1'800'000'000'000;
    const auto time = ServerTime::Instance();
    EXPECT_EQ(time->GetLocalUniversalTimestamp(true), WallMs());

    time->RecordServerTimestamp(kNoonMs / 1000, false);
    Advance(60.5);
    // The server's time has moved 60 seconds while 60.5 passed here, so this record has a delay of
    // 0.5 seconds. It does not shift the estimate, which stays tied to the first record.
    time->RecordServerTimestamp(std::to_string(kNoonMs + 60'000), true);
    time->RecordServerTimestamp("abc", true);
    Advance(9.5);
    EXPECT_EQ(time->GetLocalUniversalTimestamp(true), kNoonMs + 70'000);
    // The target is 20 seconds ahead of the estimate. The delays so far are 0 and 0.5, and the
    // upper of the two is added.
    EXPECT_NEAR(time->GetLocalTimeMinusTargetServerTime(kNoonMs + 90'000, true), 20.5, 1e-6);
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("abc change type string to long failed")));

    // Of delays 1 to 25, the last twenty remain, and 16 is the upper of their middle two.
    for (int delay = 1; delay <= 25; ++delay) time->RecordServerTimestamp(kNoonMs / 1000 + 70 - delay, false);
    EXPECT_NEAR(time->GetServerGuessSendSeconds(), 16, 1e-6);
    EXPECT_EQ(time->GetLocalUniversalTimestamp(true), kNoonMs + 70'000);

    // As seconds this does not fit into 64 bits once turned into milliseconds, so it must leave
    // the median alone.
    time->RecordServerTimestamp(INT64_MAX, false);
    EXPECT_NEAR(time->GetServerGuessSendSeconds(), 16, 1e-6);
}

TEST_F(ServerClock, AChangeOfTimeZoneMovesNoEstimate) {
    // In a POSIX zone the sign is reversed, so "EAST-8" is eight hours ahead of UTC. The C library
    // takes up the changed variable through tzset.
    const auto useZone = [](const std::optional<std::string>& zone) {
        zone ? setenv("TZ", zone->c_str(), 1) : unsetenv("TZ");
        tzset();
    };
    // Copied into a string before the first change, because setenv may invalidate the pointer that
    // getenv returned. An unset variable is unset again at the end.
    const auto ownZone = getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
    const auto time = ServerTime::Instance();
    useZone("EAST-8");
    time->RecordServerTimestamp(1'800'000'000, false);
    useZone("EAST-9");
    EXPECT_EQ(time->GetLocalUniversalTimestamp(false), 1'800'000'000);
    EXPECT_NEAR(time->GetLocalTimeMinusTargetServerTime(1'800'000'030, false), 30, 1e-6);
    EXPECT_EQ(ToDateTimeText(time->GetLocalTime()), "2027/01/15 17:00:00.000");
    useZone(ownZone);
}

}  // namespace
}  // namespace KavriFramework
