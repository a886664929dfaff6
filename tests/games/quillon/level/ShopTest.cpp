/*
 * Buys acorns, power, props and extensions in the shops while the server refuses, delays, damages
 * or drops its answers, and checks that nothing is lost, charged twice or credited twice. Faults
 * are set on two paths: the product path, which sells acorns for gold, and kUserDataPath, where
 * the key items are read and written. The tests compare three views of a purchase: the player data
 * in the game, the same after a restart, and the server's own copy. A persistent fault has to be
 * lifted before the restart that is meant to show the settled state.
 */
#include "games/quillon/level/ScreenJourney.h"
#include "games/quillon/postcards/PostcardRewards.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Analytics.h"
#include "sandbox/services/LyricGame.h"

namespace QuillonApp::Testing {
namespace {

using enum ItemTypeEnum;
using KilnSandbox::FaultKind;

class Shops : public ScreenJourney {
protected:
    void RunOutOfTime(const std::string& shot = {}) {
        DataEventListener::Hander()->Sender(AddGameTimeData{.addTimes = 1});
        Reach("btn_skip", shot);
    }

    // The balance in the server's account, in contrast to remainGoldNum, which is what the shop
    // displays.
    std::int64_t ServerGold() {
        std::int64_t gold = 0;
        Sandbox().With([&](KilnSandbox::Context& context) { gold = context.Get<KilnSandbox::Accounts>().Gold(1); });
        return gold;
    }

    // Parses the key items as the server has stored them, so a test can tell a change that was
    // saved from one that exists in the game alone.
    KeyItemsData ServerKeyItems() {
        KeyItemsData keyItems;
        WithServer(
            [&](KilnSandbox::LyricGame& game) { keyItems = FromJsonText<KeyItemsData>(game.Load(1, "KeyItems")); });
        return keyItems;
    }

    void TapTwice(const std::string& name) {
        // Looked up once, so that the second tap hits the same spot even if the first has already
        // changed what is there.
        const KilnHost::Point at = driver->Require(name).Center();
        driver->Tap(at);
        driver->Tap(at);
    }
};

TEST_F(Shops, TooFewAcornsLeadToTheAcornShopAndBackWhileTheClockWaits) {
    LaunchIntoLevel({.level = 9});
    Open("item_list/Broom", "item_desc", "prop_shop");
    const int left = Level()->Countdown().nowTime;
    Open("buy_item_popup/btn", "goods1/btn", "acorn_shop");

    // A refused sale must leave both sides alone: 0 acorns and all 10000 gold.
    Fault("/v2/api/game/product", FaultKind::Status);
    Open("goods1/btn", "goods1/btn");
    EXPECT_EQ(Acorns(), 0);
    EXPECT_EQ(TextOf("remainGoldNum"), "10000");
    TakeErrors();

    Fault("/v2/api/game/product", FaultKind::Delay, 2);
    // The second tap falls into the 2 seconds in which the first is unanswered. One sale may come
    // of it: 600 acorns, and 10000 - 600 = 9400 gold.
    TapTwice("goods1/btn");
    driver->Wait(5);
    EXPECT_EQ(Acorns(), 600);
    EXPECT_EQ(TextOf("remainGoldNum"), "9400");

    Open(kCloseButton, "item_desc");
    Fault(kUserDataPath, FaultKind::Delay, 2);
    // The same for a prop: two taps, one Broom, and 600 - 100 = 500 acorns.
    TapTwice("buy_item_popup/btn");
    AwaitGone("item_desc");
    // Compared before the level plays on: neither shop may have used up any of the level's time.
    EXPECT_EQ(Level()->Countdown().nowTime, left);
    AwaitPlaying();
    driver->Wait(3);
    EXPECT_EQ(Acorns(), 500);
    EXPECT_EQ(TextOf("Broom/cout"), "1");
    SolveSentence();
}

TEST_F(Shops, TheAcornsTakeTheSongTitlesPlaceWhileAShopIsOpenOverALevel) {
    LaunchIntoLevel({.level = 9});
    EXPECT_TRUE(IsVisible("music_name_group/bg"));
    Open("item_list/Broom", "item_desc", "prop_shop_title");
    EXPECT_TRUE(IsVisible("economy/acorn"));
    EXPECT_FALSE(IsVisible("music_name_group/bg"));

    driver->Tap(kCloseButton);
    AwaitGone("item_desc");
    // The popup is gone by now; this leaves the bar time to change back to the song title.
    driver->Wait(0.5);
    EXPECT_FALSE(IsVisible("economy/acorn"));
    EXPECT_TRUE(IsVisible("music_name_group/bg"));
}

TEST_F(Shops, ABoughtPropDoesNotStartTheClockBehindAPopup) {
    LaunchIntoLevel({.level = 9, .acorns = 100}, {.language = kEnglish});
    Open("item_list/Broom", "item_desc", "prop_shop_en");
    driver->Tap("buy_item_popup/btn");
    // Waits for the prop and not for play to resume, so the pause popup opens right on the heels
    // of the purchase. Whatever the shop still does on closing must not set the level going
    // beneath it.
    Await("the prop", [] { return Owned(Broom) == 1; });
    Open("btn_pause", "btn_goon", "pause_en");
    EXPECT_EQ(Level()->GetGameState(), GameState::Paused);
    Open("btn_exit", "exitTips", "exit_en");
}

TEST_F(Shops, AnUnreadableListCanBeRetriedAndTooLittleGoldAsksForATopUp) {
    Launch({}, {.language = kEnglish});
    // Leaves 10000 - 9900 = 100 gold, too little for a pack at 600.
    Sandbox().With([](KilnSandbox::Context& context) { context.Get<KilnSandbox::Accounts>().Debit(1, 9'900); });
    Fault("/v2/api/game/products", FaultKind::Corrupt);
    Open("economy/acorn", "clickTips", "acorn_shop_failed_en");
    TakeErrors();
    Fault("/v2/api/game/products", FaultKind::None);
    // The failure text doubles as the retry button, and the list loads now that the fault is
    // lifted.
    Open("clickTips", "goods1/btn", "acorn_shop_en");

    driver->Tap("goods1/btn");
    driver->Wait(0.5);
    // Accepts the top-up with 500 gold: 100 + 500 = 600. The acorns stay at 0, as topping up does
    // not by itself complete the purchase.
    driver->Answer(true, 500);
    Await("the new balance", [&] { return TextOf("remainGoldNum") == "600"; }, 5);
    EXPECT_EQ(Acorns(), 0);
}

TEST_F(Shops, AFailedPurchaseLeavesEverythingAsItWasAlsoOnTheServerAfterARestart) {
    Launch({.acorns = 300, .power = 28});
    // Buying power could also shift the time at which the power is full again, so that has to come
    // back unchanged too.
    const std::int64_t fullAt = Player().BaseData.GetRecoveryPowerTime();
    const auto expectUnchanged = [&] {
        EXPECT_EQ(Acorns(), 300);
        EXPECT_EQ(Power(), 28);
        EXPECT_EQ(Player().BaseData.GetRecoveryPowerTime(), fullAt);
    };
    // The cases differ in what the server knows. After the damaged answer it has stored a purchase
    // that the game counts as failed; after the other two it has not.
    const std::pair<FaultKind, const char*> failures[] = {
        {FaultKind::Corrupt, "stored by the server, and its answer damaged on the way"},
        {FaultKind::Status, "refused"},
        {FaultKind::Drop, "hung up on before it was read"}};
    for (const auto& [kind, how] : failures) {
        SCOPED_TRACE(how);
        Open("economy/power", "goods2/btn", "power_shop");
        Fault(kUserDataPath, kind);
        driver->Tap("goods2/btn");
        driver->Wait(8);
        expectUnchanged();
        Fault(kUserDataPath, FaultKind::None);
        TakeErrors();
        Restart();
        expectUnchanged();
        driver->Wait(1);
        // After the damaged answer the server held the purchase, so 300 and 28 here mean that the
        // restarted game's state has replaced it.
        const KeyItemsData onServer = ServerKeyItems();
        EXPECT_EQ(onServer.BaseData.AcornN, 300);
        EXPECT_EQ(onServer.BaseData.PowerN, 28);
    }
}

class FullPower : public Shops, public testing::WithParamInterface<int> {};

// Bought power may go over the limit: 30 + 1 = 31, shown as "31/30", for 300 - 288 = 12 acorns.
// The text that the power is full takes the place of the recovery time before and after.
TEST_P(FullPower, TheShopSaysSoAndAPackStillAddsToIt) {
    const bool isEnglish = GetParam() == kEnglish;
    Launch({.acorns = 300, .power = 30}, {.language = GetParam()});
    Open("economy/power", "goods1/btn", isEnglish ? "power_shop_full_en" : "power_shop_full");
    const std::string full = isEnglish ? "Your power is full, go and play" : "体力满满，去闯关吧";
    EXPECT_EQ(TextOf("time_full"), full);
    EXPECT_FALSE(IsVisible("time"));
    driver->Tap("goods1/btn");
    driver->Wait(2);
    EXPECT_EQ(Power(), 31);
    EXPECT_EQ(Acorns(), 288);
    EXPECT_EQ(TextOf("buy_power_popup/progress/title"), "31/30");
    EXPECT_EQ(TextOf("time_full"), full);
}

INSTANTIATE_TEST_SUITE_P(, FullPower, testing::Values(LevelJourney::kChinese, LevelJourney::kEnglish),
                         [](const auto& info) { return info.param == LevelJourney::kChinese ? "Chinese" : "English"; });

TEST_F(Shops, EverySaleIsCreditedOnceAlsoWhenItsAnswerIsLost) {
    Launch({}, {.language = kEnglish});
    Open("economy/acorn", "goods1/btn");
    const auto loseTheAnswer = [&](FaultKind kind) {
        // With times at 1, just the sale's own answer is lost, and what the game asks next gets
        // through.
        Sandbox().SetFault({.path = "/v2/api/game/product", .kind = kind, .times = 1, .value = 0});
    };
    // The server sells, and the answer is damaged or cut off.
    for (const FaultKind kind : {FaultKind::Corrupt, FaultKind::Drop}) {
        loseTheAnswer(kind);
        Open("goods1/btn", "goods1/btn");
    }
    // Two sales of 600. Fewer would mean a lost sale, more would mean one credited twice.
    EXPECT_EQ(Acorns(), 1200);

    // The key items are out of reach for a while too. Until they are read, the shop sells nothing more.
    loseTheAnswer(FaultKind::Drop);
    // The next two requests for the key items fail as well, so the game cannot find out at once
    // whether the sale was made.
    Sandbox().SetFault({.path = kUserDataPath, .kind = FaultKind::Status, .times = 2});
    driver->Tap("goods1/btn");
    driver->Wait(1);
    // Tapped while the last sale is still unsettled, so it must buy nothing: the total becomes
    // 1800, not 2400.
    driver->Tap("goods1/btn");
    driver->Wait(5);
    EXPECT_EQ(Acorns(), 1800);
    TakeErrors();

    Open("goods1/btn", "goods1/btn");
    EXPECT_EQ(Acorns(), 2400);
    // Four sales in all: 10000 - 4 * 600 = 7600.
    EXPECT_EQ(TextOf("remainGoldNum"), "7600");
    driver->Tap(kCloseButton);
    Restart();
    EXPECT_EQ(Acorns(), 2400);
    EXPECT_EQ(TextOf("acorn/value"), "2400");
}

TEST_F(Shops, ASaleWhoseAnswersStayLostLetsThePlayerGoAndIsCreditedOnceWhenTheServerIsBack) {
    Launch({.level = 9, .power = 20});
    // Returns the 12 acorns that the pack costs, which the loop takes off its expected balance.
    const auto buyPowerPack = [&] {
        Open("economy/power", "goods1/btn");
        driver->Tap("goods1/btn");
        driver->Wait(2);
        Open(kCloseButton, "btn_start");
        return 12;
    };
    const auto enterLevel = [&] {
        Open("btn_start", "level_start_popup/btn");
        driver->Tap("level_start_popup/btn");
        AwaitPlaying();
        driver->Wait(2);
        return 0;
    };
    // One way in which a sale left in doubt gets settled, and what it costs on the side.
    struct Case {
        std::string reading;               ///< What reads the server's key items again once it is back.
        std::function<int()> read;         ///< Gives the acorns that it spends.
        FaultKind sale = FaultKind::Drop;  ///< Made, or refused.
    };
    // The cases run in one game and their balances carry over, so their order matters. The
    // expected acorns after each are 600, 600 + 600 - 12 = 1188, 1788, and 1788 again after the
    // refusal, with 10000 - 3 * 600 = 8200 gold left.
    const std::vector<Case> cases{{"the next entry", [] { return 0; }},
                                  {"a power pack bought", buyPowerPack},
                                  {"a level entered", enterLevel},
                                  {"a level entered after a refusal", enterLevel, FaultKind::Status}};
    std::int64_t acorns = 0;
    int sold = 0;
    for (const auto& [reading, read, sale] : cases) {
        SCOPED_TRACE(reading);
        Open("economy/acorn", "goods1/btn");
        // A Drop with value 0 lets the server make the sale and loses the answer; a Status gets no
        // value and refuses the sale.
        const auto value = sale == FaultKind::Drop ? std::optional<double>(0) : std::nullopt;
        Sandbox().SetFault({.path = "/v2/api/game/product", .kind = sale, .times = 1, .value = value});
        Fault(kUserDataPath, FaultKind::Drop);
        // Clears away earlier toasts, so that the single message expected below belongs to this
        // sale.
        TakeToasts();
        driver->Tap("goods1/btn");
        // Long enough for the game to ask, ask again and give up. After that it must show one
        // failure and let the player go, without crediting anything yet.
        driver->Wait(QuilloHttpHelper::kAskingTime + QuilloHttpHelper::kAskAgainTime);
        EXPECT_THAT(TakeToasts(), testing::ElementsAre("加载失败，请重试"));
        EXPECT_EQ(Acorns(), acorns);
        // The loading page has come down.
        Open(kCloseButton, "btn_start");
        TakeErrors();

        Fault(kUserDataPath, FaultKind::None);
        if (sale == FaultKind::Drop) {
            // Counted as soon as the server can be reached, since the sale was made there. A
            // refused sale adds neither acorns nor spent gold.
            acorns += 600;
            ++sold;
        }
        acorns -= read();
        // Taken after the step that may buy or spend power, so the restart is held to the state it
        // left.
        const std::int64_t power = Power();
        Restart();
        EXPECT_EQ(Acorns(), acorns);
        EXPECT_EQ(Power(), power);
        // What changed while the sale was in doubt has reached the server too, whether it was made or not.
        const KeyItemsData server = ServerKeyItems();
        EXPECT_EQ(server.Version, Player().Version);
        EXPECT_EQ(server.BaseData.AcornN, acorns);
        EXPECT_EQ(server.BaseData.GetRecoveryPowerTime(), Player().BaseData.GetRecoveryPowerTime());
        EXPECT_EQ(ServerGold(), 10'000 - 600 * sold);
    }
}

TEST_F(Shops, AKeyItemsReadingWhileTheSaleIsOutLeavesItInDoubtUntilItsAnswer) {
    Launch({});
    Open("economy/acorn", "goods1/btn");
    // The server makes the sale late, and its answer is cut off.
    Sandbox().SetFault({.path = "/v2/api/game/product", .kind = FaultKind::Drop, .times = 1, .value = 0, .lag = 3});
    // The server holds this sale back for 3 seconds. The gift below arrives after 1, so the key
    // items read for it cannot contain the sale yet.
    driver->Tap("goods1/btn");
    driver->Wait(1);
    // Meanwhile a gift comes in: its key items are kept back, and the server's are read, without the sale.
    const PendingPostcardGift gift{.copyId = 7, .postcardId = 101, .awards = "18,5"};
    PostcardRewards::Expect(gift);
    ASSERT_TRUE(PostcardRewards::Settle(gift, true));
    driver->Wait(1);
    // Just the 5 acorns of the gift. Taking this reading as proof that no sale was made would lose
    // the 600, so the doubt has to remain.
    EXPECT_EQ(Acorns(), 5);
    EXPECT_TRUE(GameDataHander::Ins()->IsSaleInDoubt());

    driver->Wait(QuilloHttpHelper::kAskAgainTime + 2);
    // The late sale joins the gift, 600 + 5 = 605, and neither overwrites the other.
    EXPECT_EQ(Acorns(), 605);
    TakeErrors();
    driver->Tap(kCloseButton);
    Restart();
    EXPECT_EQ(Acorns(), 605);
    EXPECT_EQ(ServerKeyItems().BaseData.AcornN, 605);
    EXPECT_EQ(ServerGold(), 9'400);
}

TEST_F(Shops, ARefusedPropOrExtensionCostsNothingAlsoAfterARestart) {
    LaunchIntoLevel({.level = 9, .acorns = 300});
    Fault(kUserDataPath, FaultKind::Status);
    Open("item_list/Broom", "item_desc");
    // Waits for the same popup again: after a refusal it stays open and the level stays paused
    // behind it.
    Open("buy_item_popup/btn", "item_desc");
    EXPECT_EQ(Level()->GetGameState(), GameState::Paused);
    driver->Tap(kCloseButton);
    RunOutOfTime();
    Open("btn_goon", "btn_goon");
    // The refused extension leaves the level at its end, with the offer still on the screen.
    EXPECT_EQ(Level()->GetGameState(), GameState::Over);
    EXPECT_EQ(Acorns(), 300);

    Fault(kUserDataPath, FaultKind::None);
    TakeErrors();
    Restart();
    EXPECT_EQ(Acorns(), 300);
    EXPECT_EQ(Owned(Broom), 0);
}

TEST_F(Shops, LeavingWhileAnExtensionIsUnansweredCostsNothingAlsoAfterARestart) {
    LaunchIntoLevel({.level = 9, .acorns = 90});
    RunOutOfTime();
    Fault(kUserDataPath, FaultKind::Delay, 3);
    driver->Tap("btn_goon");
    driver->Wait(0.5);
    // Leaves half a second into a 3-second delay, so the answer comes when the game that asked is
    // gone. The wait of 5 seconds lets the delay pass before the relaunch.
    LeaveGame();
    driver->Wait(5);
    Fault(kUserDataPath, FaultKind::None);
    TakeErrors();
    Relaunch();
    EXPECT_EQ(Acorns(), 90);
    // Gives the relaunched game time to write its 90 acorns back before the server's copy is read.
    driver->Wait(1);
    std::string keptOnServer;
    WithServer([&](KilnSandbox::LyricGame& game) { keptOnServer = game.Load(1, "KeyItems"); });
    EXPECT_EQ(nlohmann::json::parse(keptOnServer).at("BaseData").at("AcornN"), 90) << "the server has it back";
    // A second start shows that the returned acorns last, and are not just a correction made in
    // memory.
    Restart();
    EXPECT_EQ(Acorns(), 90);
}

TEST_F(Shops, TwoPacksUsedInQuickSuccessionBothCountAlsoAfterARestart) {
    Launch({.power = 10, .items = {{Power_5, 2}}}, {.language = kEnglish});
    Open("economy/power", "goods2/user_btn", "power_shop_en");
    for (const int left : {1, 0}) {
        driver->Tap("goods2/user_btn");
        // Waits for the stock to fall and not for the power to rise, so the second pack is used
        // while the first is still on its way.
        Await("the pack to be used", [&] { return Owned(Power_5) == left; });
    }
    // The packs are spent and the power has not arrived. A second later both have: 10 + 5 + 5 =
    // 20.
    ASSERT_EQ(Power(), 10);
    driver->Wait(1);
    EXPECT_EQ(Power(), 20);
    std::vector<std::string> reportedBefore;
    Sandbox().With([&](KilnSandbox::Context& context) {
        for (const auto& envelope : context.Get<KilnSandbox::Analytics>().Envelopes()) {
            const auto& event = envelope.at("events").at(0);
            if (event.at("event") == "addPower") reportedBefore.push_back(event.at("details").at("powerBefore"));
        }
    });
    // Both uses report 10, because neither pack had been credited when the other was used.
    EXPECT_THAT(reportedBefore, testing::ElementsAre("10", "10"));
    Restart();
    EXPECT_EQ(Power(), 20);
    EXPECT_EQ(Owned(Power_5), 0);
}

TEST_F(Shops, TooLittlePowerOpensThePowerShopOverTheLevelStartPopup) {
    Launch({.level = 9, .acorns = 50, .power = 0}, {.language = kEnglish});
    Open("btn_start", "level_start_popup/btn", "level_start_en");
    Open("level_start_popup/btn", "goods2/btn");
    // The 50 acorns buy just the power that one entry costs, which is why both balances are 0 once
    // the level plays.
    Open("goods2/btn", "goods2/btn");
    Open(kCloseButton, "level_start_popup/btn");
    driver->Tap("level_start_popup/btn");
    AwaitPlaying();
    EXPECT_EQ(Power(), 0);
    EXPECT_EQ(Acorns(), 0);
    RunOutOfTime("time_over_en");
    Open(kCloseButton, "btn_start");
    EXPECT_EQ(CurrentLevel().LeveState, LevelCompleteState::Failed);
}

TEST_F(Shops, ALevelThatRanOutOfTimeIsExtendedOrSkipped) {
    LaunchIntoLevel({.level = 9, .acorns = 90, .items = {{SkipLevel, 1}}});
    RunOutOfTime("time_over");
    driver->Tap("btn_goon");
    AwaitPlaying();
    // The extension gives 30 seconds for all 90 acorns.
    EXPECT_EQ(Level()->Countdown().nowTime, 30);
    EXPECT_EQ(Acorns(), 0);
    SolveSentence();

    RunOutOfTime();
    // With no acorns left, the same button now leads to the acorn shop. Closing it returns to the
    // time-over popup, where the SkipLevel item is still on offer.
    Open("btn_goon", "goods1/btn");
    Open(kCloseButton, "btn_skip");
    Open("btn_skip", "btn_start");
    EXPECT_EQ(CurrentLevel().LevelId, 10);
    EXPECT_EQ(Owned(SkipLevel), 0);
    // The level was extended but never given up, so skipping it pays 60 acorns, as much as solving
    // level 9 does.
    EXPECT_EQ(TextOf("acorn/value"), "60");
}

}  // namespace
}  // namespace QuillonApp::Testing
