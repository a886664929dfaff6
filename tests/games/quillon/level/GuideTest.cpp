#include "games/quillon/board/LevelRules.h"
#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/view/Helper.h"
#include "support/lyric/LevelJourney.h"

namespace QuillonApp::Testing {
namespace {

using enum ItemTypeEnum;

constexpr KilnHost::Point kNowhere{375, 40};

class Guides : public LevelJourney {
protected:
    /// The bar's tip stands a button's height above the button, with its tail's point at the button's middle and its
    /// base on the bubble. Where no screen edge is near, its left end is half a button from the edge on the left side,
    /// and follows the button on the right.
    void ExpectTipOverButton(ItemTypeEnum type) {
        static const std::map<ItemTypeEnum, float> kLeftEnds{{MarkPen, 55}, {Magnifier, 55}, {Broom, 87.5f}};
        const KilnHost::ScreenObject button = driver->Require("props_item_guide/btn_item");
        const KilnHost::ScreenObject tip = driver->Require("props_item_guide/tip");
        const bool atLeft = type <= Magnifier;
        const KilnHost::ScreenObject tail =
            driver->Require(atLeft ? "props_item_guide/tip/start_left" : "props_item_guide/tip/start_right");
        EXPECT_NEAR(atLeft ? tail.x + 6 : tail.x + 48, button.Center().x, 1) << "the tail's point";
        EXPECT_GE(tail.x, tip.x) << "the tail within the bubble's ends";
        EXPECT_LE(tail.x + tail.width, tip.x + tip.width);
        EXPECT_NEAR(tip.y, button.y - button.height, 1);
        if (kLeftEnds.contains(type)) EXPECT_NEAR(tip.x, kLeftEnds.at(type), 1);
    }

    /// Goes through the tutorial that is due, and checks that nothing else reacts meanwhile.
    void Learn(ItemTypeEnum type, const std::string& shotSuffix = {}) {
        const std::string name = EnumName(type);
        SCOPED_TRACE(name);
        const std::int64_t owned = GameDataEx::GetItemsCountByType(Player().GameData, type);
        AwaitVisible("props_item_guide/btn_item");
        driver->Wait(0.6);
        Shot("quillon_guide_bar_" + name + shotSuffix);
        ExpectTipOverButton(type);
        driver->Tap(kNowhere);
        driver->Drag(SentencePoints());
        EXPECT_THAT(TextOf("sub_level_count_title"), testing::StartsWith("1/"));

        driver->Tap("props_item_guide/btn_item");
        AwaitVisible("clickAny");
        driver->Wait(1.5);
        Shot("quillon_guide_" + name + shotSuffix);
        EXPECT_EQ(Level()->Countdown().nowTime, Level()->Countdown().totalTime);
        ExpectTipInPlace(type);

        driver->Tap(kNowhere);
        AwaitGone("clickAny", 1);
        AwaitPlaying();
        AwaitGone("cloud0");
        EXPECT_EQ(GameDataEx::GetItemsCountByType(Player().GameData, type), owned);
    }

    /// Where each prop's explanation puts its tip, in either language; a long text stays 16 from the screen's edges.
    void ExpectTipInPlace(ItemTypeEnum type) {
        const auto tip = [this](const char* content) { return driver->Require(std::string(content) + "/tip"); };
        switch (type) {
            case MarkPen: {
                // A fifth of its width right of the first tile's left end, and standing on that tile.
                const KilnHost::Point first = SentencePoints().at(0);
                const KilnHost::ScreenObject bubble = driver->Require("props_marker_guide/tip_guide");
                EXPECT_NEAR(bubble.x, std::min(first.x - 46 + bubble.width * 0.2f, 750 - 16 - bubble.width), 1);
                EXPECT_NEAR(bubble.y + bubble.height, first.y - 46, 1);
                break;
            }
            case Magnifier: {
                // Hung by its bottom right corner from 20 above the hole's top right one.
                const KilnHost::ScreenObject hole = driver->Require("props_magnifier_guide/hole");
                const KilnHost::ScreenObject bubble = tip("props_magnifier_guide");
                EXPECT_NEAR(bubble.x + bubble.width, std::max(hole.x + hole.width, 16 + bubble.width), 1);
                EXPECT_NEAR(bubble.y + bubble.height, hole.y - 20, 1);
                break;
            }
            case Gramophone: {
                // 140 from the right edge, at its layout's height, which puts the tail on the gramophone's top.
                const KilnHost::ScreenObject bubble = tip("props_phon_guide");
                EXPECT_NEAR(bubble.x, std::max(16.0f, 750 - bubble.width - 140), 1);
                EXPECT_NEAR(bubble.y + bubble.height, 1228, 1);
                break;
            }
            case ChangeMusic: {
                // 205 left of the title's middle, and half the title's height under it.
                const KilnHost::ScreenObject title = driver->Require("props_switch_song_guide/music_name");
                const KilnHost::ScreenObject bubble = tip("props_switch_song_guide");
                EXPECT_NEAR(bubble.x, std::min(title.Center().x - 205, 750 - 16 - bubble.width), 1);
                EXPECT_NEAR(bubble.y, title.Center().y + title.height / 2, 1);
                break;
            }
            default: break;
        }
    }

    void GoOnFromRewards() {
        driver->Wait(4);
        driver->Tap("level_end_popup/n7");
    }
};

TEST_F(Guides, ANewPlayerIsLedThroughTheFirstLevelsToTheStyleChoice) {
    Relaunch();
    AwaitVisible("newbie1_finger");
    driver->Wait(0.8);
    Shot("quillon_guide_newbie1");
    const Points lit = SentencePoints();
    const KilnHost::ScreenObject tip = driver->Require("tip_step");
    EXPECT_NEAR(tip.x, lit[0].x - 46, 1) << "its left end at the first tile's";
    EXPECT_NEAR(tip.y + tip.height, lit[0].y - 46, 1) << "just above that tile";
    driver->Pointer(KILN_POINTER_DOWN, {lit[0].x, lit[0].y + 88});
    EXPECT_EQ(TextOf("problem_lyric_1/context"), "松");
    driver->Pointer(KILN_POINTER_UP, {lit[0].x, lit[0].y + 88});
    driver->Tap("item_list/MarkPen");
    EXPECT_FALSE(IsVisible("toast/content"));

    SolveSentence(1.6);
    EXPECT_EQ(TextOf("tip_step/content"), "真棒！再连出下一句吧");
    Shot("quillon_guide_newbie2");
    SolveSentence();
    EXPECT_FALSE(IsVisible("tip_step/content"));
    SolveLevel();

    for (const ItemTypeEnum prop : {MarkPen, Magnifier}) {
        GoOnFromRewards();
        Learn(prop);
        SolveLevel();
    }
    GoOnFromRewards();
    AwaitVisible("newbie_guide/btn_style_change/btn_style_change");
    driver->Wait(0.8);
    Shot("quillon_guide_newbie3");
    EXPECT_EQ(TextOf("btn_style_change/btn_style_change/title"), "解锁了新曲风");
    driver->Tap("newbie_guide/btn_style_change/btn_style_change");
    EXPECT_EQ(Player().GameData.Guide, 4);
    EXPECT_EQ(CurrentLevel().LevelId, 4);
    EXPECT_FALSE(IsVisible("newbie_guide/btn_style_change/btn_style_change"));
}

/// A new player who leaves at the pen's tutorial, after the first level, and comes back to it: the level's screen is
/// new then, and its prop bar still rising into place while the tutorial appears.
class ReenteredTutorial : public Guides, public testing::WithParamInterface<int> {
protected:
    void ReachThePensTutorial() {
        Relaunch({.language = GetParam()});
        AwaitVisible("newbie1_finger");
        SolveSentence(1.6);
        SolveSentence();
        SolveLevel();
        GoOnFromRewards();
        AwaitVisible("props_item_guide/btn_item");
    }

    static const char* Suffix() { return GetParam() == kEnglish ? "_en" : ""; }
};

TEST_P(ReenteredTutorial, PointsAtTheButtonWhereItRests) {
    ReachThePensTutorial();
    LeaveGame();
    Relaunch({.language = GetParam()});
    AwaitVisible("props_item_guide/btn_item");
    driver->Wait(0.6);
    Shot(std::string("quillon_guide_reentered") + Suffix());

    const KilnHost::ScreenObject slot = driver->Require("item_list/MarkPen");
    const KilnHost::ScreenObject copy = driver->Require("props_item_guide/btn_item");
    const KilnHost::ScreenObject ring = driver->Require("props_item_guide/handle/ring");
    EXPECT_NEAR(copy.x, slot.x, 1) << "the copy lies on the real slot";
    EXPECT_NEAR(copy.y, slot.y, 1);
    EXPECT_NEAR(ring.Center().x, slot.Center().x, 1) << "the hand taps the slot's middle";
    EXPECT_NEAR(ring.Center().y, slot.Center().y, 1);
    ExpectTipOverButton(MarkPen);

    // Near the slot's top, which a copy lying lower would leave uncovered.
    driver->Tap(KilnHost::Point{slot.Center().x, slot.y + 8});
    AwaitVisible("clickAny");
}

INSTANTIATE_TEST_SUITE_P(, ReenteredTutorial, testing::Values(LevelJourney::kChinese, LevelJourney::kEnglish),
                         [](const auto& info) { return info.param == LevelJourney::kEnglish ? "English" : "Chinese"; });

class PropTutorial : public Guides, public testing::WithParamInterface<ItemTypeEnum> {};

TEST_P(PropTutorial, IsFreeAndEndsInAPlayableLevel) {
    const int unlockLevel = static_cast<int>(GetParam()) + 1;
    LaunchIntoLevel({.level = unlockLevel, .items = {{GetParam(), 1}}, .propGuidesDone = false},
                    {.language = kEnglish});
    Learn(GetParam(), "_en");
    SolveSentence();
}

INSTANTIATE_TEST_SUITE_P(, PropTutorial, testing::Values(MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic),
                         [](const auto& info) { return EnumName(info.param); });

TEST_F(Guides, TheStrokeThatClosesThePensExplanationAlsoSolvesTheSentence) {
    LaunchIntoLevel({.level = 2, .propGuidesDone = false});
    AwaitVisible("props_item_guide/btn_item");
    driver->Tap("props_item_guide/btn_item");
    AwaitVisible("clickAny");
    SolveSentence();
    EXPECT_FALSE(IsVisible("clickAny"));
}

TEST_F(Guides, TheFreezeTutorialKeepsTheTimeOfTheLevelWhereItWasFirstShown) {
    LaunchIntoLevel({.level = 6, .propGuidesDone = false});
    const std::string firstTime = Helper::ScendsTo_mmss(LevelRules::RowOf(CurrentLevel()).LevelTime);
    Learn(Frozen);
    const_cast<LevelConfigle&>(LevelRules::RowOf(CurrentLevel())).LevelTime = 75;
    GameScenes::LoadGame();
    AwaitVisible("props_item_guide/btn_item");
    driver->Tap("props_item_guide/btn_item");
    AwaitVisible("clickAny");
    // Its content is pooled, and its texts were set when it was made.
    ASSERT_NE(firstTime, "01:15");
    EXPECT_EQ(TextOf("count_down_time/time_cout_down"), firstTime);

    // The tip's left end is a clock's width left of the clock's middle, and its bottom 30 above that middle.
    driver->Wait(1.5);
    const KilnHost::ScreenObject clock = driver->Require("game_time");
    const KilnHost::ScreenObject tip = driver->Require("props_frozen_guide/tip");
    EXPECT_NEAR(tip.x, 153, 1);
    EXPECT_NEAR(tip.y + tip.height, 216, 1);
    EXPECT_NEAR(driver->Require("count_down_time").x, clock.x - 1.5, 1);
}

}  // namespace
}  // namespace QuillonApp::Testing
