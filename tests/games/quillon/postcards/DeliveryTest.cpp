/*
 * Follows a won postcard from the game's queue to the server under refusals, lost answers and
 * restarts. SendAttainPostcard puts a card in a saved queue, and a timer that ticks about every
 * five seconds delivers the one at its head, which is why the waits are a little over 5, 10 or 15
 * seconds. After an unclear answer the game asks which copies the server holds before it sends
 * again. The tests therefore compare three records: the requests made, the copies in the server's
 * database and the copies the game announced. The last tests check the server's own rules, the
 * crediting of gifts and the dates.
 */
#include "framework/storage/SaveDataManager.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/postcards/PostcardJourney.h"
#include "games/quillon/postcards/PostcardRewards.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "platform/base/Scope.h"
#include "sandbox/Database.h"

namespace QuillonApp::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class PostcardDelivery : public PostcardJourney {
protected:
    /// The copies that the game announced as delivered.
    void ListenForDeliveries() {
        // The registration is tied to `listener`. It has to be made before the delivery in
        // question, as earlier announcements are not caught up on.
        DataEventListener::Hander()->Register<AttainPostcardUniqueIDEvent>(
            &listener, [this](const AttainPostcardUniqueIDEvent& event) { announced.push_back(event.uniqueId); });
    }

    /// Of the player's copies of `postcard` on the server.
    std::vector<std::int64_t> CopiesOf(std::int64_t postcard) {
        // The ids come in ascending order, so the result can be compared with the announcements
        // one by one, and its last entry is the newest copy. User 1 is the player.
        std::vector<std::int64_t> copies;
        Sandbox().With([&](KilnSandbox::Context& context) {
            for (const auto& copy : context.GetDatabase().Rows(
                     "SELECT id FROM postcard_copies WHERE owner = 1 AND postcard = ? ORDER BY id", postcard))
                copies.push_back(copy.at("id"));
        });
        return copies;
    }

    void FaultOnce(const std::string& path, FaultKind kind, std::optional<double> value) {
        // The fault is used up by one request, so whatever the game asks or sends next gets
        // through.
        Sandbox().SetFault({.path = path, .kind = kind, .times = 1, .value = value});
    }

    void AwaitEmptyQueue() {
        // An id of 0 stands for no card waiting.
        Await("the queue to empty", [] { return GameDataHander::Ins()->GetPostcardData().GetNextFailPostcard() == 0; });
    }

    Scope listener;
    std::vector<std::int64_t> announced;
};

TEST_F(PostcardDelivery, RefusedCardsSurviveARestartAndArriveInOrder) {
    Launch({});
    Fault(kApi + "postcard", FaultKind::Status);
    for (const int postcard : {102, 101, 102}) PostcardHelper::SendAttainPostcard(postcard);
    // Covers two ticks. Both requests are for the card at the head, since a refused card keeps its
    // place and holds back those behind it.
    driver->Wait(11);
    EXPECT_THAT(TakeRequestPaths(kApi + "postcard"), SizeIs(2));
    EXPECT_THAT(Delivered(), IsEmpty());

    RestartHost();
    Relaunch();
    // Time for one tick, so one card arrives. The next 15 seconds bring the other two, with the
    // duplicate 102 still in third place.
    driver->Wait(6);
    EXPECT_THAT(Delivered(), ElementsAre(102));
    driver->Wait(15);
    EXPECT_THAT(Delivered(), ElementsAre(102, 101, 102));
    // With nothing left to deliver the timer must stop instead of ticking on idly.
    EXPECT_FALSE(QuilloHttpHelper::Ins()->IsSendPostcardTimerRunning());
}

TEST_F(PostcardDelivery, AnUnansweredDeliveryDoesNotBlockTheNextLaunch) {
    Launch({});
    Fault(kApi + "postcard", FaultKind::Stall);
    PostcardHelper::SendAttainPostcard(101);
    // Two ticks go by, but the first request is still unanswered, so the second tick must not send
    // another.
    driver->Wait(10.5);
    EXPECT_THAT(TakeRequestPaths(kApi + "postcard"), SizeIs(1));

    LeaveGame();
    Fault(kApi + "postcard", FaultKind::None);
    Relaunch();
    Await("the delivery", [&] { return !Delivered().empty(); });
}

TEST_F(PostcardDelivery, ACardIsSentAgainOnlyWhenTheServerHasNoNewCopy) {
    struct Case {
        FaultKind kind;
        std::optional<double> value;
        int requests;
    };
    // Refused before anything was done; then done, with the answer cut short, never finished or damaged.
    const Case cases[] = {{FaultKind::Status, 500, 2},
                          {FaultKind::Drop, 0, 1},
                          {FaultKind::Stall, 0, 1},
                          {FaultKind::Corrupt, std::nullopt, 1}};
    Launch({});
    ListenForDeliveries();
    // Each case takes a card of its own, 101 to 104, so the copies counted are those of that case.
    std::int64_t postcard = 101;
    for (const auto& [kind, value, requests] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        announced.clear();
        TakeRequestPaths();
        FaultOnce(kApi + "postcard", kind, value);
        PostcardHelper::SendAttainPostcard(postcard);
        AwaitEmptyQueue();
        // Two more ticks after the queue is empty, to bring to light a card that is sent once too
        // often.
        driver->Wait(11);
        EXPECT_THAT(TakeRequestPaths(kApi + "postcard"), SizeIs(requests));
        EXPECT_THAT(CopiesOf(postcard), SizeIs(1));
        // The announced id must be the one in the database even if the answer that carried it was
        // lost, so the game has to learn it by asking.
        EXPECT_EQ(announced, CopiesOf(postcard));
        ++postcard;
    }
}

TEST_F(PostcardDelivery, TwoWinsOfOneCardAreTwoCopiesThoughAnAnswerIsLost) {
    Launch({});
    ListenForDeliveries();
    FaultOnce(kApi + "postcard", FaultKind::Drop, 0);
    PostcardHelper::SendAttainPostcard(102);
    // The copy from the first win, whose answer is lost, must settle that win alone. If it were
    // also taken for the second, one copy would be missing.
    PostcardHelper::SendAttainPostcard(102);
    AwaitEmptyQueue();
    driver->Wait(11);
    EXPECT_THAT(CopiesOf(102), SizeIs(2));
    EXPECT_EQ(announced, CopiesOf(102));
}

TEST_F(PostcardDelivery, AServerThatDoesNotTellWhatIsHeldIsSentACardOnceItMayHaveTakenItNoMore) {
    Launch({});
    ListenForDeliveries();
    // The question about held copies fails from the start. A card that has not been sent yet must
    // still go out, and its own plain answer is enough to settle it.
    Fault(kApi + "details", FaultKind::Status);
    PostcardHelper::SendAttainPostcard(101);
    AwaitEmptyQueue();
    EXPECT_THAT(CopiesOf(101), SizeIs(1));
    EXPECT_EQ(announced, CopiesOf(101));

    // Taken, and its answer lost: while the server does not tell, the card is not sent again.
    Fault(kApi + "details", FaultKind::None);
    FaultOnce(kApi + "postcard", FaultKind::Drop, 0);
    PostcardHelper::SendAttainPostcard(102);
    driver->Wait(5.5);
    EXPECT_THAT(CopiesOf(102), SizeIs(1));
    Fault(kApi + "details", FaultKind::Status);
    TakeRequestPaths();
    // Three ticks without a word on what the server holds. Sending again would risk a second copy,
    // so the card has to stay in the queue.
    driver->Wait(15);
    EXPECT_THAT(TakeRequestPaths(kApi + "postcard"), IsEmpty());
    Fault(kApi + "details", FaultKind::None);
    AwaitEmptyQueue();
    driver->Wait(6);
    EXPECT_THAT(CopiesOf(102), SizeIs(1));
    EXPECT_EQ(announced.back(), CopiesOf(102).back());
}

TEST_F(PostcardDelivery, ACardWhoseAnswerOutlivedTheGameIsSettledAtTheNextEntry) {
    // One copy is there from the start, so the delivery makes it two. The older copy must not pass
    // for the one just delivered.
    Own({101});
    Launch({});
    FaultOnce(kApi + "postcard", FaultKind::Stall, 0);
    PostcardHelper::SendAttainPostcard(101);
    driver->Wait(5.5);
    EXPECT_THAT(CopiesOf(101), SizeIs(2));
    TakeRequestPaths();

    RestartHost();
    Relaunch();
    // Registered after the restart, so it hears what the new run announces, which must be the
    // newer copy and nothing else.
    ListenForDeliveries();
    AwaitEmptyQueue();
    driver->Wait(11);
    EXPECT_THAT(TakeRequestPaths(kApi + "postcard"), IsEmpty());
    EXPECT_THAT(CopiesOf(101), SizeIs(2));
    EXPECT_THAT(announced, ElementsAre(CopiesOf(101).back()));
}

TEST_F(PostcardDelivery, AQueueSavedWithoutItsDeliveryIsStillSent) {
    Launch({});
    // The saved state holds the list of cards and no other field. Loading has to cope with that
    // and still send both, including the duplicate.
    SaveDataManager::SetSaveData("PostcardData", R"({"failPostcards":[103,103]})", "postcarddata");
    LeaveGame();
    Relaunch();
    AwaitEmptyQueue();
    EXPECT_THAT(Delivered(), ElementsAre(103, 103));
}

TEST_F(PostcardDelivery, ItsAnswerLeavesAnotherRequestsLoadingPageUp) {
    Launch({});
    PostcardHelper::SendAttainPostcard(101);
    // Comes up before the first tick, so the delivery's answer arrives while the page is showing.
    // Deliveries run in the background and must not take down a page that another request put up.
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    driver->Wait(5.5);
    EXPECT_THAT(Delivered(), ElementsAre(101));
    EXPECT_TRUE(IsVisible("loading/squirrel"));
}

TEST_F(PostcardDelivery, ItsQuestionToTheServerDoesNotHoldBackACardThatThePlayerTaps) {
    Receive({201});
    OpenAlbum();
    AwaitVisible("receiveList");
    FaultOnce(kApi + "details", FaultKind::Stall, std::nullopt);
    PostcardHelper::SendAttainPostcard(101);
    driver->Wait(5.2);
    // Asserted because the rest proves nothing unless the delivery's question is really pending.
    // The wait of 5.2 seconds ends just after the first tick, which asks it.
    ASSERT_THAT(TakeRequestPaths(kApi + "details"), SizeIs(1)) << "the delivery is asking which copies are held";

    TapCell("receiveList", 0, {}, 0);
    // The limit of 1.5 seconds is the point: the tapped card must not wait for the stalled
    // question to end.
    Await("the card's details", [this] { return IsVisible("fromText"); }, 1.5);
    AwaitEmptyQueue();
    EXPECT_THAT(Delivered(), ElementsAre(101));
}

TEST_F(PostcardDelivery, TheServerSendsACopyOnceAndPaysAGiftOnce) {
    Own({101, 102, 103, 104});
    Receive({201});
    Launch({});
    const auto accepts = [&](const std::string& call, KilnHost::Json parameters) {
        std::optional<bool> succeeded;
        driver->Phone().Server().Call({.method = "POST", .path = kApi + call, .parameters = std::move(parameters)},
                                      [&](const KilnHost::ServerReply& reply) { succeeded = reply.Succeeded(); });
        // The callback writes to a local variable, so the answer has to be in before the function
        // returns.
        Await("the answer", [&] { return succeeded.has_value(); });
        return *succeeded;
    };
    // Copies 1 to 4 are the player's own and 5 is the received one. The first call tries to send a
    // card to the player himself; a refusal must not use up the copy, as the next call sends it.
    EXPECT_FALSE(accepts("send", {{"id", 1}, {"userId", 1}}));
    EXPECT_TRUE(accepts("send", {{"id", 1}, {"userId", 2}}));
    EXPECT_FALSE(accepts("send", {{"id", 1}, {"userId", 3}}));
    EXPECT_FALSE(accepts("send", {{"id", 5}, {"userId", 3}})) << "a received card";
    EXPECT_FALSE(accepts("view", {{"id", 1}}));
    // No card of series 2 was won, while series 1 is complete and pays on the first call alone.
    EXPECT_FALSE(accepts("series/award", {{"seriesId", 2}}));
    EXPECT_TRUE(accepts("series/award", {{"seriesId", 1}}));
    EXPECT_FALSE(accepts("series/award", {{"seriesId", 1}}));
}

TEST_F(PostcardDelivery, OverlappingRequestsForOneGiftGrantItOnce) {
    Launch({});
    const PendingPostcardGift gift{.copyId = 7, .postcardId = 101, .awards = "18,5"};
    // The same gift is expected three times, as by three requests under way at once. A declined
    // one leaves it open for the others, the first success credits it and returns true, and the
    // last finds it settled. No entry may remain.
    for (int request = 0; request < 3; ++request) PostcardRewards::Expect(gift);
    EXPECT_FALSE(PostcardRewards::Settle(gift, false)) << "one of them was declined";
    EXPECT_TRUE(PostcardRewards::Settle(gift, true));
    EXPECT_FALSE(PostcardRewards::Settle(gift, true));
    EXPECT_EQ(Player().BaseData.AcornN, 5);
    EXPECT_THAT(GameDataHander::Ins()->GetPostcardData().pendingGifts, IsEmpty());
}

TEST_F(PostcardDelivery, DatesShowTheTimeOnlyForTheSameLocalDay) {
    using namespace std::chrono;
    // The start of the day on the local clock, less the local offset, gives the moment in UTC: at
    // an offset of 8 hours, local midnight is 16:00 UTC on the day before.
    const auto midnight = floor<days>(DateTimeUtils::Now()).time_since_epoch() - seconds(Clock::LocalOffsetSeconds());
    const auto at = [&](minutes later) { return milliseconds(midnight + later).count(); };
    EXPECT_EQ(PostcardHelper::TransformShowDate(at(9h + 5min)), "09:05");
    // One minute before midnight is already another day, so the date is shown in place of the
    // time.
    EXPECT_THAT(PostcardHelper::TransformShowDate(at(-1min)), testing::MatchesRegex("20..-..-.."));
    // The number is noon UTC on that day. Taking off the offset makes it noon on the local clock,
    // so the date holds in whichever zone the test runs.
    EXPECT_EQ(PostcardHelper::TransformShowOnlyDate(1'709'208'000'000 - Clock::LocalOffsetSeconds() * 1000),
              "2024-02-29");

    EXPECT_TRUE(PostcardHelper::IsSameDay("2024-02-29 23:59:59", "2024-02-29"));
    EXPECT_FALSE(PostcardHelper::IsSameDay("2024-02-29", "2024-03-01"));
    // 2023 had no 29 February. Two equal strings are therefore not enough; they must also be a
    // real date.
    EXPECT_FALSE(PostcardHelper::IsSameDay("2023-02-29", "2023-02-29"));
}

}  // namespace
}  // namespace QuillonApp::Testing
