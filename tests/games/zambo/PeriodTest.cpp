/*
 * Follows whole periods of the game, from the stakes through the result and the cards to the
 * settlement and the next period. The countdown falls from 59 through 0 to -10 and then starts
 * again, 70 seconds in all, and the tests place their actions on it with AwaitSecond. A result
 * reaches the game either by publication or, when that is withheld, by a request that can be held,
 * delayed or made to fail. What the tests guard is that a win is told to the host at most once and
 * that nothing of one period shows up in the next.
 */
#include <cstdlib>
#include <random>

#include "games/zambo/ZamboTest.h"
#include "games/zambo/ui/ResCacher.h"
#include "host/DriveProtocol.h"
#include "host/app/RequestHandlers.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Text.h"
#include "sandbox/services/Accounts.h"

namespace Zambo {
namespace {

class Periods : public ZamboTest {
protected:
    /// The host keeps the request for a withheld result to itself, for longer than it would wait for a server.
    KilnHost::ModuleRequest HoldResultRequest() {
        // Waiting for this second first makes sure that the request caught below is the one for
        // the result, as the handler takes any request.
        AwaitSecond(-1);
        std::optional<KilnHost::ModuleRequest> held;
        driver->Phone().Handle("request", [&](const KilnHost::ModuleRequest& request) { held = request; });
        Await("the request", [&] { return held.has_value(); });
        // Puts the normal handling back, so that later requests reach the server again. It has to
        // happen before the return, as the handler above writes to a local variable.
        KilnHost::HandleServerRequests(driver->Phone());
        return *held;
    }

    // Sends the held request to the server only now and passes the reply on to the game, so the
    // answer is genuine but late.
    void Release(const KilnHost::ModuleRequest& request) {
        driver->Phone().Server().Call({.path = kResultPath, .parameters = request.Data().at("parameters")},
                                      [request](const KilnHost::ServerReply& reply) {
                                          // The request is captured by value because the reply can
                                          // come after Release has returned.
                                          EXPECT_TRUE(reply.Succeeded()) << reply.error;
                                          request.Succeed({{"result", KilnHost::ToBase64Url(reply.data.dump())},
                                                           {"serverTimeMs", reply.serverTimeMs}});
                                      });
    }
};

using DrawnPeriods = DrawnZamboTest;

TEST_F(DrawnPeriods, AWinIsPlayedFromTheFirstBetToTheNextPeriod) {
    Table().StackDeck(kPair);
    // The same result is published twice, so the single win expected below also proves that the
    // second copy is ignored.
    Table().SetResultPublications(2);
    SitDown();
    const std::int64_t period = Logic()->CurrentPeriod;
    // A tick may pass while the player sits down, so either second is right.
    EXPECT_THAT(TextOf("UIGamePanel/Text_Title"), AnyOf("60秒", "59秒"));

    // The second stake adds to the first: 100 and 400 show as 500.
    Stake("pair", 100);
    Stake("pair", 400);
    EXPECT_EQ(TextOf("Ya_pair/Text_AddValue"), "500");
    EXPECT_EQ(TextOf("Ya_pair/Text_Ya"), "加注");
    EXPECT_EQ(TextOf("Ya_pair/Text_YaNum"), "1");
    Shot("zambo_betting");

    AwaitSecond(2);
    // Leaves a stake dialog open across the end of the betting time; at second 0 it has to close
    // by itself, and a further tap has to open none.
    driver->Tap("Ya_three");
    AwaitSecond(1);
    ASSERT_TRUE(HostPrompt());
    AwaitSecond(0);
    driver->Wait(0.1);
    driver->Tap("Ya_pair");
    driver->Wait(0.1);
    EXPECT_FALSE(HostPrompt()) << "the dialog closes, and the buttons are locked";
    EXPECT_FALSE(AreCardsOpen());
    // A pair pays three times the stake: 3 x 500 = 1,500.
    EXPECT_THAT(TakeWins(), ElementsAre(1500)) << "once, and before the cards open";
    EXPECT_EQ(Table().PayoutOf(1, period), 1500);
    // The balance was 10,000: less the stake of 500 and plus the win of 1,500 it comes to 11,000.
    EXPECT_EQ(driver->Phone().Balance(), 11'000);

    AwaitSecond(-2);
    EXPECT_TRUE(AreCardsOpen());
    const auto pictures = ResCacher::Ins();
    // With the deck stacked to 114, 214 and 302, Card1 has to take number sprite 25, and Card3
    // number sprite 0 and suit sprite 2.
    EXPECT_EQ(The<Image>("UIGamePanel/CardParent/Card1/FrontBg/Value")->GetSprite(), pictures->PokerNumberSprites[25]);
    EXPECT_EQ(The<Image>("UIGamePanel/CardParent/Card3/FrontBg/Value")->GetSprite(), pictures->PokerNumberSprites[0]);
    EXPECT_EQ(The<Image>("UIGamePanel/CardParent/Card3/FrontBg/Symbol")->GetSprite(), pictures->PokerSuitSprites[2]);
    Shot("zambo_cards");

    AwaitVisible("UISettlementPanel/Btn_Close");
    EXPECT_EQ(TextOf("Text_SuccessKd"), "1,500");
    EXPECT_EQ(TextOf("RankItem1/TextLabel_Name"), "玩家1");
    EXPECT_EQ(Logic()->Earnings, 1500);
    Shot("zambo_win");

    // Second 58 has already passed in this period, so this waits for it in the next one.
    AwaitSecond(58);
    EXPECT_EQ(Logic()->CurrentPeriod, period + 1);
    EXPECT_EQ(TextOf("Ya_pair/Text_Ya"), "押注");
    for (const char* gone : {"Card2/FrontBg", "Image_CardResult", "Image_SuccessTitle", "Btn_UserList"})
        EXPECT_FALSE(IsVisible(gone)) << gone;
    EXPECT_THAT(TakeWins(), IsEmpty());
    // A result that was published in time must not be requested as well.
    EXPECT_THAT(TakeRequestPaths(kResultPath), IsEmpty());
}

TEST_F(DrawnPeriods, ALossShowsTheWholeStakeAndTheAllowanceLocksTheOtherPatterns) {
    Table().StackDeck(kHighCard);
    SitDown();
    Stake("pair", 1000);
    Stake("three", 200);
    // With stakes on two patterns a tap on a third opens no dialog.
    driver->Tap("Ya_basic");
    driver->Wait(0.2);
    EXPECT_FALSE(HostPrompt());

    AwaitSecond(-5);
    // Both lost stakes count, 1,000 and 200, and not just one of them.
    EXPECT_EQ(TextOf("Text_FailedLucky"), "1,200");
    EXPECT_TRUE(IsVisible("Image_BottomTips"));
    EXPECT_THAT(TakeWins(), IsEmpty());
    Shot("zambo_loss");
    driver->Tap("UISettlementPanel/Btn_Close");
    AwaitGone("Image_FailedTitle", 1);
}

TEST_F(Periods, AWithheldResultIsFetchedOnceAndAFailedFetchOffersARetry) {
    Table().StackDeck(kPair);
    // Withholds the results through a line of the drive protocol, where the other tests call the
    // table itself.
    KilnHost::ExecuteDriveLine(*driver, R"({"do":"publishResults","times":0})");
    SitDown();
    Stake("pair", 100);
    AwaitSecond(-8);
    // The request goes out after the betting ends, and by second -8 there has been exactly one.
    EXPECT_THAT(TakeRequestPaths(kResultPath), SizeIs(1));
    EXPECT_THAT(TakeWins(), ElementsAre(300));
    EXPECT_EQ(TextOf("Text_SuccessKd"), "300");

    Sandbox().SetFault({.path = kResultPath, .kind = FaultKind::Status});
    // The countdown stands at -8, so this runs on to second -2 of the following period, whose
    // request then meets the fault.
    AwaitSecond(-2);
    AwaitVisible("Btn_Retry", 2);
    EXPECT_FALSE(Logic()->IsGaming);
    EXPECT_FALSE(AreCardsOpen());
    driver->Tap("Btn_Retry");
    AwaitGone("Text_ErrorTips", 1);
    EXPECT_TRUE(AreCardsOpen());
}

TEST_F(Periods, AResultFetchedAfterItsPeriodIsNotSettledAgainstTheNext) {
    Table().StackDeck(kPair);
    Table().SetResultPublications(0);
    SitDown();
    const auto request = HoldResultRequest();
    AwaitSecond(59);
    // The late result is a pair too, so settling it against this new stake would wrongly tell a
    // win of 300.
    Stake("pair", 100);
    Release(request);
    // Leaves a few seconds in which a wrongly accepted result would show its effects.
    AwaitSecond(55);
    EXPECT_THAT(TakeWins(), IsEmpty());
    EXPECT_FALSE(AreCardsOpen());
    EXPECT_FALSE(IsVisible("Btn_Retry"));
    EXPECT_FALSE(Logic()->IsGetOpenCardResult) << "or this period would open cards that it does not have";
}

TEST_F(Periods, AResultThatComesAtThePeriodsVeryEndDoesNotReachIntoTheNext) {
    Table().SetResultPublications(0);
    SitDown();
    const auto request = HoldResultRequest();
    AwaitSecond(-9);
    // Half of second -9 is gone, which leaves about one and a half seconds before the next period:
    // enough for the cards to start opening, too little for them to finish.
    driver->Wait(0.5);
    Release(request);
    Await("the cards", [] { return Logic()->IsOpenCard; }, 0.4);
    AwaitSecond(57);
    EXPECT_FALSE(AreCardsOpen());
    EXPECT_FALSE(IsVisible("Image_NotJoinTips"));
}

TEST_F(Periods, AResultBetweenTwoTicksOpensAtMinusTwo) {
    Table().SetResultPublications(0);
    SitDown();
    AwaitSecond(-1);
    // The flag is down for a little more than one tick, so the result comes in while the game is
    // not running; once the flag is up again the cards must still open, without a request for the
    // result.
    Logic()->IsGaming = false;
    driver->Wait(1.1);
    Publish("pokerThreeResult", {{"result", {{"period", Logic()->CurrentPeriod}, {"cardPattern", "pair"}}}});
    Logic()->IsGaming = true;
    AwaitVisible("Image_NotJoinTips", 4);
    EXPECT_THAT(TakeRequestPaths(kResultPath), IsEmpty());
}

TEST_F(Periods, AWinnerWhoIsNotListedIsSettledFromTheOwnStake) {
    Table().SetResultPublications(0);
    SitDown();
    Stake("straight", 100);
    const auto resultOf = [](std::int64_t period) {
        return Json{{"result", {{"period", period}, {"cardPattern", "straight"}}}};
    };
    // Pattern and stake match, so only the period number keeps this result from being settled.
    Publish("pokerThreeResult", resultOf(Logic()->CurrentPeriod - 1));
    EXPECT_THAT(TakeWins(), IsEmpty());
    Publish("pokerThreeResult", resultOf(Logic()->CurrentPeriod));
    // The result lists no users, so the win comes from the player's own stake: 5 x 100 for a
    // straight.
    EXPECT_THAT(TakeWins(), ElementsAre(500));
}

TEST_F(Periods, AResultOfNonsenseShowsWhatItCan) {
    Table().SetResultPublications(0);
    SitDown();
    Stake("basic", 100);
    // A user whose nickname cannot be shown. Together with the empty object below it checks that a
    // bad entry blanks its own texts and leaves its neighbours in their places.
    const Json stranger = {{"user", {{"userId", 7}, {"nickname", "!?"}}}, {"kd", 5}};
    Publish("pokerThreeResult",
            {{"result", {{"period", Logic()->CurrentPeriod}, {"cardPattern", "Pair"}, {"cards", {514, 115, 102, 103}}}},
             {"users", {stranger, Json::object(), stranger, stranger}}});
    AwaitSecond(-5);
    EXPECT_THAT(TakeWins(), IsEmpty());
    // Card 514 shows no symbol and card 115 no value, while 102 is shown in full; the fourth card
    // has no place and is passed over.
    EXPECT_FALSE(IsVisible("Card1/FrontBg/Symbol"));
    EXPECT_FALSE(IsVisible("Card2/FrontBg/Value"));
    EXPECT_TRUE(IsVisible("Card3/FrontBg/Value"));
    EXPECT_EQ(The<Text>("UISettlementPanel/BottomParent/RankParent/RankItem1/TextLabel_Name")->GetText(), "");
    EXPECT_EQ(TextOf("RankItem3/Text_Kd"), "5");
}

TEST_F(Periods, AResumeShowsTheCardsWithoutASettlementOrCatchesUpWithLaterPeriods) {
    Table().StackDeck(kPair);
    SitDown();
    Stake("pair", 100);
    const std::int64_t period = Logic()->CurrentPeriod;
    // Lands about four seconds past the end of the betting: with 59 on the countdown, 63 seconds
    // lead to -4.
    SpendInBackground(Logic()->TimeCount + 4);
    EXPECT_TRUE(AreCardsOpen());
    EXPECT_TRUE(IsSubscribed());
    AwaitSecond(-8);
    EXPECT_FALSE(IsVisible("Image_SuccessTitle"));
    EXPECT_THAT(TakeWins(), IsEmpty());
    // The win of 3 x 100 still counts towards the earnings, though neither the panel nor the host
    // tells of it.
    EXPECT_EQ(Logic()->Earnings, 300);

    // From second -8 it takes 2 seconds to finish this period, 70 for the whole next one and 20
    // more into the one after, whose countdown then stands near 40.
    SpendInBackground(2 + 70 + 20);
    EXPECT_EQ(Logic()->CurrentPeriod, period + 2);
    EXPECT_NEAR(Logic()->TimeCount, 40, 1);
    EXPECT_FALSE(AreCardsOpen());
    EXPECT_FALSE(Logic()->IsGetOpenCardResult);
    Stake("basic", 100);
    EXPECT_EQ(TextOf("Ya_basic/Text_AddValue"), "100");
}

TEST_F(Periods, AStaleResultTimeWrapsIntoThePeriod) {
    SitDown();
    const std::int64_t now = static_cast<std::int64_t>(host->WallTime() * 1000);
    for (const auto [secondsAgo, expected] :
         {std::pair{0, 0}, {10, -10}, {11, 59}, {70, 0}, {75, -5}, {80, -10}, {81, 59}}) {
        // The extra 400 milliseconds keep each case clear of the edge between two seconds. The age
        // wraps at 70 seconds: 75 leaves 5, hence -5, while 81 leaves 11, which is past -10 and so
        // gives 70 - 11 = 59.
        Logic()->Invest->result = now - secondsAgo * 1000 - 400;
        Logic()->CalcTimeCount();
        EXPECT_EQ(Logic()->TimeCount, expected) << secondsAgo;
    }
    driver->Wait(0.3);
    EXPECT_GE(Logic()->TimeCount, 58) << "a snapshot has repaired it";
}

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The sanitizers slow the run down a great deal, so such builds play fewer periods.
constexpr int kPeriodsOfALongRun = 6;
#else
constexpr int kPeriodsOfALongRun = 100;
#endif

// Each round stakes, lets one kind of fault strike, and compares what the host was told with the
// payout in the table's own books. The counts of objects, nodes and textures must not grow from
// round to round.
TEST_F(Periods, ALongRunWithFaultsSettlesEachWinOnceAndStaysLevel) {
    const char* const given = std::getenv("KILN_ZAMBO_PERIODS");
    const int periods = given ? std::atoi(given) : kPeriodsOfALongRun;
    Table().SetGuests(true);
    // Covers the stakes even if every one is lost: over 100 rounds they add up to 119,900.
    SandboxService<KilnSandbox::Accounts>().Credit(1, 1'000'000);
    SitDown();

    // The fixed seed makes a failing round come back in the next run.
    std::mt19937 random(7);
    enum Fault { PublishedTwice, SocketDropped, Withheld, FetchedLate, FetchFails, Paused };
    std::array faults = {PublishedTwice, SocketDropped, Withheld, FetchedLate, FetchFails, Paused};
    int objects = 0;
    int nodes = 0;
    int textures = 0;
    for (int round = 0; round < periods; ++round) {
        SCOPED_TRACE(round);
        // The faults are shuffled anew for each block of six rounds, so each occurs once in a
        // block but in a changing order.
        if (round % faults.size() == 0) std::ranges::shuffle(faults, random);
        const Fault fault = faults[round % faults.size()];
        const std::int64_t period = Table().CurrentPeriod();
        ASSERT_EQ(Logic()->CurrentPeriod, period);
        // The stakes grow by one each round, so a win left over from an earlier round would differ
        // in its amount.
        Stake("basic", 100 + round);
        Stake("pair", 1000 + round);

        Table().SetResultPublications(fault == PublishedTwice ? 2 : fault == SocketDropped || fault == Paused ? 1 : 0);
        if (fault == FetchFails) Sandbox().SetFault({.path = kResultPath, .kind = FaultKind::Status, .times = 1});
        // The fault strikes at some second from 1 to 8, shortly before the betting ends.
        AwaitSecond(1 + static_cast<int>(random() % 8));
        if (fault == SocketDropped) Channels().Drop();
        if (fault == Paused) SpendInBackground(0.2);
        if (fault == FetchedLate) {
            const auto request = HoldResultRequest();
            AwaitSecond(59);
            Release(request);
        } else if (fault == FetchFails) {
            AwaitVisible("Btn_Retry", 15);
            driver->Tap("Btn_Retry");
        }
        // All the branches meet at second 56 of the next period, when the old one has to be over
        // and done with.
        AwaitSecond(56);

        const std::int64_t payout = Table().PayoutOf(1, period);
        // After a late or a failed request the player may have won, but the win is not told to the
        // host.
        const bool isTold = payout > 0 && fault != FetchedLate && fault != FetchFails;
        ASSERT_EQ(TakeWins(), isTold ? std::vector{payout} : std::vector<std::int64_t>());
        ASSERT_EQ(Channels().ConnectionCount(), 1);
        // The first round creates what later rounds reuse, so its end is the level to compare
        // with.
        if (round == 0) {
            objects = Counter("sceneObjects");
            nodes = Counter("nodes");
            textures = Counter("textures");
        }
        // The portraits on view change with the guests, so up to seven textures more than in the
        // first round are allowed.
        constexpr int kPortraitPlaces = 3 + 4;
        ASSERT_LE(Counter("sceneObjects"), objects);
        ASSERT_LE(Counter("nodes"), nodes);
        ASSERT_LE(Counter("textures"), textures + kPortraitPlaces);
    }
}

}  // namespace
}  // namespace Zambo
