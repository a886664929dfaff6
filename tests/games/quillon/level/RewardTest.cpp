/*
 * Checks that the leave dialog, the time-over popup and the passed popup list the same rewards as
 * the level really pays, in both languages. One test walks through a level twice, before and after
 * losing it, and compares the visible counts with the dialog's request data and at last with the
 * acorns received. The steps build on each other: the loss in the first half is what lowers the
 * reward in the second.
 */
#include "games/quillon/level/ScreenJourney.h"
#include "games/quillon/popups/GameExitPopup.h"
#include "platform/engine/scene/Scenes.h"

namespace QuillonApp::Testing {
namespace {

using testing::ElementsAre;

/// The level-end popups of one language. Level 1 of the 2000s gives 40 acorns, 20 once it has been lost, a magnifier
/// and a postcard.
class LevelRewards : public ScreenJourney, public testing::WithParamInterface<int> {
protected:
    std::string ShotName(const std::string& screen) { return screen + (GetParam() == kEnglish ? "_en" : ""); }

    void EnterLevel() {
        Open("btn_start", "level_start_popup/btn");
        driver->Tap("level_start_popup/btn");
        AwaitPlaying();
    }

    /// The counts of the visible reward list, in its order.
    std::vector<std::string> Listed() {
        std::vector<std::string> counts;
        // Goes by the end of the path, so it finds the counts in whichever popup is showing. Two
        // lists visible at once would be run together.
        for (const KilnHost::ScreenObject& object : driver->Tree()) {
            if (object.path.ends_with("/reward_item/count")) counts.push_back(object.text);
        }
        return counts;
    }

    /// Opens the leave dialog over the paused level, and goes on playing afterwards.
    void CheckLeaveDialog(const std::vector<std::string>& listed, std::int64_t acorns, const std::string& shot) {
        Open("btn_pause", "btn_goon");
        Open("btn_exit", "exitTips", ShotName(shot));
        EXPECT_EQ(Listed(), listed);
        const auto request = Scenes::FindOfType<GameExitPopup>()->Request<GameExitPopupData>();
        // Guards the dereferences below. A failed ASSERT leaves just this helper, not the test
        // that called it.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->Acorn, acorns);
        EXPECT_EQ(request->Power, 0);
        // The acorns have a field of their own and the postcard is not among the items, so three
        // listed counts stand against one entry here.
        EXPECT_THAT(request->itemDatas, ElementsAre(std::pair(ItemTypeEnum::Magnifier, 1)));
        driver->Tap("btn_goon");
        AwaitPlaying();
    }

    void RunOutOfTime(const std::string& shot) {
        // Brings on the end of the time by an event, so the test need not play the clock down.
        DataEventListener::Hander()->Sender(AddGameTimeData{.addTimes = 1});
        Reach("btn_skip", ShotName(shot));
    }
};

TEST_P(LevelRewards, EveryPopupPromisesWhatTheLevelGivesOnTheFirstTryAndAfterALoss) {
    // The 90 acorns are what one extension costs. The balance is therefore 0 before the level is
    // solved, and the 20 at the end can come from the reward alone.
    Launch({.style = StyleType::T_00, .level = 1, .acorns = 90}, {.language = GetParam()});
    EnterLevel();
    CheckLeaveDialog({"x40", "x1", "x1"}, 40, "exit_first_try");
    RunOutOfTime("time_over_first_try");
    EXPECT_THAT(Listed(), ElementsAre("x40", "x1", "x1"));

    // Closing the time-over popup gives the level up and records it as Failed; the second entry
    // depends on that.
    Open(kCloseButton, "btn_start");
    ASSERT_EQ(CurrentLevel().LeveState, LevelCompleteState::Failed);
    EnterLevel();
    CheckLeaveDialog({"x20", "x1", "x1"}, 20, "exit_after_a_loss");
    RunOutOfTime("time_over_after_a_loss");
    EXPECT_THAT(Listed(), ElementsAre("x20", "x1", "x1"));

    driver->Tap("btn_goon");
    AwaitPlaying();
    ASSERT_EQ(Acorns(), 0);
    SolveLevel();
    Reach("level_end_popup/n7", ShotName("passed_after_a_loss"));
    EXPECT_THAT(Listed(), ElementsAre("x20", "x1", "x1"));
    EXPECT_EQ(Acorns(), 20);
}

INSTANTIATE_TEST_SUITE_P(, LevelRewards, testing::Values(LevelJourney::kChinese, LevelJourney::kEnglish),
                         [](const auto& info) { return info.param == LevelJourney::kChinese ? "Chinese" : "English"; });

}  // namespace
}  // namespace QuillonApp::Testing
