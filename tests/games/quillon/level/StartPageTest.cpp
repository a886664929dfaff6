/*
 * Walks through the start page and what surrounds a level: entering, paying power, rewards,
 * postcards, settings, styles, pausing and giving up. Player state is seeded at launch or changed
 * directly, the screens are then worked by pointer, and the result is read back from the player
 * data, often after a restart. EnterLevel is the common way in, and needs the start page to be
 * showing without a popup over it.
 */
#include "framework/bridge/AppBridge.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/level/ScreenJourney.h"
#include "games/quillon/pages/RewardListView.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp::Testing {
namespace {

using enum ItemTypeEnum;
using KilnSandbox::FaultKind;

class StartPage : public ScreenJourney {
protected:
    void EnterLevel(const std::string& shot = {}) {
        Open("btn_start", "level_start_popup/btn", shot);
        driver->Tap("level_start_popup/btn");
        AwaitPlaying();
    }
};

TEST_F(StartPage, ALevelCostsPowerAndItsRewardsFlyToTheBarAndOutlastARestart) {
    Launch({.level = 9, .acorns = 5, .power = 40});
    Reach("btn_start", "start");
    EnterLevel("level_start");
    // Entry costs 5: 40 - 5 = 35. The reward of 60 then makes the 5 acorns 65.
    EXPECT_EQ(Power(), 35);
    SolveLevel();
    Await("the acorns on the bar", [&] { return IsVisible("acorn/value") && TextOf("acorn/value") == "65"; }, 8);
    Shot("quillon_screen_passed");

    Open("level_end_popup/n7", "level_start_popup/btn");
    EXPECT_EQ(TextOf("panel/title"), "第10关");

    const auto expectProgress = [] {
        EXPECT_EQ(CurrentLevel().LevelId, 10);
        EXPECT_EQ(Acorns(), 65);
        EXPECT_EQ(Power(), 35);
        EXPECT_EQ(Owned(Power_30), 1);
    };
    Restart();
    expectProgress();

    // A fresh device has only the server's copy.
    LeaveGame();
    // The driver and the host are let go before the folder is deleted and the host started anew.
    // The assertion makes sure that something was deleted, as the local copy would otherwise
    // answer in place of the server's.
    driver.reset();
    host.reset();
    ASSERT_GT(std::filesystem::remove_all(options.dataFolder / "module"), 0u);
    RestartHost();
    Relaunch();
    expectProgress();
}

TEST_F(StartPage, AWonPostcardIsRevealedAndThenOneUnlimitedPowerItemIsUsed) {
    Launch({.level = 6});
    // One is in stock before the level is won. Since a single one is used and 1 is still owned
    // afterwards, the win has to bring another.
    Player().GameData.Items.push_back({InfinitePower_5, 1});
    EnterLevel();
    SolveLevel();
    driver->Wait(2);
    Open("level_end_popup/n7", "get_item_display/titleText", "postcard_won");
    driver->Tap(KilnHost::Point{375, 1400});
    driver->Wait(1.5);
    Shot("quillon_screen_postcard_drawn");

    Reach("get_item_ani_infinite/icon", "unlimited");
    driver->Tap(KilnHost::Point{375, 1400});
    driver->Wait(1.2);
    EXPECT_EQ(Owned(InfinitePower_5), 1);
    // About 300 seconds, give or take the 2 that may pass around the animation. While they last,
    // entering a level takes no power.
    EXPECT_NEAR(GameDataEx::GetPowerInfiniteRemaining(Player().BaseData), 300, 2);

    const std::int64_t before = Power();
    EnterLevel("level_start_free");
    EXPECT_EQ(Power(), before);
}

TEST_F(StartPage, APostcardWhoseLevelIsNotAtHandIsNotRevealed) {
    Launch({.level = 9});
    // Announces a postcard that does not fit the level at hand. The flow must go on to the level
    // start popup and not get stuck on a reveal.
    DataEventListener::Hander()->Sender(LevelChangeDataEvent{.postcardID = 104, .isContinue = true});
    DataEventListener::Hander()->Sender(CheckNeedGuideEvent{});
    Reach("level_start_popup/btn");
}

TEST_F(StartPage, TheStartButtonFetchesAMapThatCouldNotBePreloaded) {
    // Set before the launch, so the preload fails too. The button then has to fetch the map
    // itself: no popup while the fault lasts, and a normal entry once it is lifted.
    Fault("/v2/api/game/postcard/info", FaultKind::Status);
    Launch({.level = 6});
    driver->Tap("btn_start");
    driver->Wait(10);
    EXPECT_FALSE(IsVisible("level_start_popup/btn"));
    TakeErrors();

    Fault("/v2/api/game/postcard/info", FaultKind::None);
    EnterLevel();
}

TEST_F(StartPage, TheHostsHandlersEndWithTheGame) {
    Launch({});
    Open("economy/acorn", "goods1/btn");
    EXPECT_TRUE(AppBridge::Instance()->OnAppCallKilnOpenPostCard);
    EXPECT_TRUE(AppBridge::Instance()->OnAppCallKilnGoldChange);
    LeaveGame();
    // AppBridge can still be reached after the game has ended, so handlers left in it would call
    // into a game that is gone.
    EXPECT_FALSE(AppBridge::Instance()->OnAppCallKilnOpenPostCard);
    EXPECT_FALSE(AppBridge::Instance()->OnAppCallKilnGoldChange);
}

TEST_F(StartPage, StylesSettingsAndTheRankListOpenAndTheChoicesAreKept) {
    Launch({}, {.language = kEnglish});
    Reach("btn_start", "start_en");
    Open("btn_setting", "btn_audio_tagger", "settings_en");
    // The label is compared with itself before and after, so the test does not depend on its
    // wording.
    const std::string soundOn = TextOf("btn_audio_tagger/text");
    driver->Tap("btn_audio_tagger");
    const std::string soundOff = TextOf("btn_audio_tagger/text");
    EXPECT_NE(soundOff, soundOn);
    Open(kCloseButton, "btn_start");

    Open("achiveButton", "Btn_Close", "rank_en");
    Open("Btn_Close", "btn_start");

    Open("btn_style_change", "T_tiktok", "styles_en");
    Open("T_tiktok", "level_lock_popup/desc", "locked_en");
    EXPECT_THAT(TextOf("level_lock_popup/desc"), testing::HasSubstr("10"));
    Open("level_lock_popup/btn", "T_00");
    Open("T_00", "btn_start", "start_00_en");

    LeaveGame();
    Relaunch({.language = kEnglish});
    // The style and the mute were both chosen by pointer before the game was left, so they must
    // have been saved to be here.
    EXPECT_EQ(Player().LevelData.LevelStyle.Value(), StyleType::T_00);
    EXPECT_TRUE(UiRoot::Get()->soundMuted);
    Open("btn_setting", "btn_audio_tagger");
    EXPECT_EQ(TextOf("btn_audio_tagger/text"), soundOff);
}

TEST_F(StartPage, PausingHoldsTheClockAndGivingUpFailsTheLevel) {
    LaunchIntoLevel({.level = 8});
    Open("btn_pause", "btn_goon", "pause");
    const int left = Level()->Countdown().nowTime;
    Open("btn_exit", "exitTips", "exit");
    driver->Wait(2);
    // Two seconds in the leave dialog take nothing off the clock.
    EXPECT_EQ(Level()->Countdown().nowTime, left);
    Open("btn_exit", "btn_start");
    EXPECT_EQ(CurrentLevel().LevelId, 8);
    EXPECT_EQ(CurrentLevel().LeveState, LevelCompleteState::Failed);
    EnterLevel();
}

TEST_F(StartPage, TheAcornFliesFromItsOwnEntryBehindTwoKindsOfUnlimitedPower) {
    LaunchIntoLevel({.level = 8});
    // Changes the rule row in place, before the dialog builds its list from it. The two entries
    // push the acorns further down the list, to index 3.
    const_cast<LevelConfigle&>(LevelRules::RowOf(CurrentLevel())).RewardItem = "9,1;11,1";
    Open("btn_pause", "btn_goon");
    Open("btn_exit", "exitTips");
    const Ref<RewardListView> rewards = Scenes::FindOfType<RewardListView>();
    const Ref<UiComponent> acorns = rewards->View().As<UiList>()->ItemAt(3);
    ASSERT_EQ(acorns->GetChild<UiText>("count")->Text(), "x80");
    TweenObject flight = rewards->ItemFlyEffice(Acorn, Vec3(0), 1, nullptr);
    // The flight has to start at the acorns' own entry. A start position worked out without the
    // two extra items would give another x.
    EXPECT_EQ(flight.gObject->DisplayPosition().x, UiHelperEx::UiLocalToGlobal(acorns).x);
    // Ends the flight here, as nothing waits for it to land.
    flight.Dispose();
}

}  // namespace
}  // namespace QuillonApp::Testing
