/*
 * Checks the event bus, the singletons' lifetime and the clock helpers on the bare framework,
 * without a game page. Handlers and disposals write to a log, and the expected text or list proves
 * both the order and the number of calls. Time moves only by RunFor, Advance and Frame within a
 * test.
 */
#include "framework/FrameworkTest.h"
#include "framework/scheduling/ServerTime.h"
#include "games/quillon/view/DataEventListener.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/TimeHelper.h"

namespace QuillonApp {
namespace {

using testing::ElementsAre;

struct Score : IEventListenerData {
    int points = 0;
};

struct Listener : Owner {
    void Hear(const Score& score) { heard.push_back(score.points); }

    std::vector<int> heard;
};

std::string disposals;

// The letter marks each service in the shared log, whose order then shows the order of disposal.
template <class T, char letter>
struct Service : MonoSingle<T> {
    void Dispose() override {
        disposals += letter;
        // The base is disposed before the throw, so even the failing service gives up its
        // instance.
        MonoSingle<T>::Dispose();
        if (letter == 'b') throw std::runtime_error("stuck");
    }
};
struct Oldest : Service<Oldest, 'a'> {};
struct Failing : Service<Failing, 'b'> {};
struct Newest : Service<Newest, 'c'> {};

class GameBus : public FrameworkTest {
protected:
    static DataEventListener& Bus() { return *DataEventListener::Hander(); }

    Listener listener;
};
using GameSingletons = FrameworkTest;
using GameTime = FrameworkTest;

TEST_F(GameBus, KeepsTheSharedPayloadForLateListenersUntilItIsDisposed) {
    const auto score = std::make_shared<Score>();
    Bus().Sender(score);
    Bus().Register<Score>(&listener, &Listener::Hear);
    Bus().Register<Score>(&listener, &Listener::Hear);
    // The payload changes after it was sent. Get delivers 7, not 0, because the bus holds the
    // shared object itself.
    score->points = 7;
    Bus().Get<Score>();
    // Two equal registrations heard 7 twice. This removes one of them, so 8 is heard once.
    Bus().UnRegister<Score>(&listener, &Listener::Hear);
    Bus().Sender(Score{.points = 8});
    EXPECT_THAT(listener.heard, ElementsAre(7, 7, 8));

    Bus().Dispose();
    Bus().Register<Score>(&listener, &Listener::Hear);
    Bus().Get<Score>();
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(GameBus, DeliversToTheListAsItStoodAndLetsFailuresThrough) {
    // The first handler clears the list during delivery, yet the second still hears 1. The third
    // throws, which keeps the fourth from hearing it, and the later Get finds no listener.
    Bus().Register<Score>(&listener, [] { Bus().UnRegister<Score>(); });
    Bus().Register<Score>(&listener, &Listener::Hear);
    Bus().Register<Score>(&listener, [] { throw std::runtime_error("refused"); });
    Bus().Register<Score>(&listener, &Listener::Hear);
    EXPECT_THROW(Bus().Sender(Score{.points = 1}), std::runtime_error);
    Bus().Get<Score>();
    EXPECT_THAT(listener.heard, ElementsAre(1));
}

TEST_F(GameSingletons, OutlastScenesAndAreTornDownNewestFirstPastAFailure) {
    disposals.clear();
    const auto first = Oldest::Ins();
    Failing::Ins();
    // This early disposal logs the first c. The new instance is then the youngest, so the teardown
    // adds c, b, a and the log reads ccba.
    Newest::Ins()->Dispose();
    Newest::Ins();
    Scenes::Replace("Game", nullptr);
    Frame();
    EXPECT_EQ(Oldest::Ins(), first);

    Teardown::Run();
    EXPECT_EQ(disposals, "ccba");
    EXPECT_FALSE(Oldest::OnlyGetIns());
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("ClearAllSingleton() index:1")));
}

TEST_F(GameTime, TheTickMakesUpForAStall) {
    int ticks = 0;
    TimeHelper::Ins()->ElspsedCall.Add([&](LocalDateTime) { ++ticks; });
    RunFor(2.5);
    EXPECT_EQ(ticks, 2);
    // The ticks follow elapsed time and not frames: 2.5 + 3 = 5.5 seconds make five, three of them
    // caught up in a single frame.
    Advance(3);
    Frame();
    EXPECT_EQ(ticks, 5);
    TimeHelper::Ins()->Dispose();
    RunFor(2);
    EXPECT_EQ(ticks, 5);
}

TEST_F(GameTime, WeeksStartOnMondayAtUtcPlusEightByTheServersClock) {
    // At UTC+8 this is Sunday 7 January 2024, 23:00, in the week of 1 January. Ninety minutes
    // later it is Monday 00:30 and the week of the 8th has begun.
    constexpr std::int64_t kSundayAt1500Utc = 1'704'639'600;
    ServerTime::Instance()->RecordServerTimestamp(kSundayAt1500Utc, false);
    EXPECT_EQ(DateTimeUtils::GetWeekStart_yyyyMMdd(), 20240101);
    Advance(90 * 60);
    Frame();
    EXPECT_EQ(DateTimeUtils::GetWeekStart_yyyyMMdd(), 20240108);
    // Minutes do not carry into hours: 6000 / 60 = 100.
    EXPECT_EQ(Helper::ScendsTo_mmss(6000) + " " + Helper::ScendsTo_mmss(59), "100:00 00:59");
}

}  // namespace
}  // namespace QuillonApp
