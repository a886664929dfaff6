/*
 * Plays levels with the prop buttons and checks what a prop does to the sentence, the clock, the
 * song and the player's stock. LaunchWithProps seeds the player, Use spends one prop and returns
 * when the level plays again, and the tests then read the level, the UI tree and the player data.
 * Some tests call ProUsingHelper::Ins() directly, to set off an effect at a moment or in a way
 * that the buttons do not offer.
 */
#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "support/Hearing.h"
#include "support/lyric/LevelJourney.h"

namespace QuillonApp::Testing {
namespace {

using enum ItemTypeEnum;

class Props : public LevelJourney {
protected:
    /// With two of each prop. Level 9 has them all unlocked, and songs to spare.
    void LaunchWithProps(int level = 9) {
        PlayerState player{.level = level};
        // The tests count on exactly two of each: the button shows "1" after one use, Frozen and
        // Gramophone are used twice in one level, and a refused tap must leave 2.
        for (const ItemTypeEnum type : {MarkPen, Magnifier, Broom, Gramophone, Frozen, ChangeMusic})
            player.items[type] = 2;
        LaunchIntoLevel(player);
    }

    static std::int64_t Owned(ItemTypeEnum type) { return GameDataEx::GetItemsCountByType(Player().GameData, type); }

    /// Taps its button, and waits until the level goes on.
    void Use(ItemTypeEnum type, double shotAfter = 0.8) {
        const std::string name = EnumName(type);
        const std::int64_t before = Owned(type);
        driver->Tap("item_list/" + name);
        // The pause and the cost are checked with no wait after the tap, so a prop has to take
        // both at once and not when its animation ends.
        EXPECT_EQ(Level()->GetGameState(), GameState::Paused);
        EXPECT_EQ(Owned(type), before - 1);
        driver->Wait(shotAfter);
        Shot("quillon_prop_" + name);
        AwaitPlaying();
    }

    // Counts the visible slots whose "context" child has alpha 0. Children that are not
    // UiComponents give a null reference in the cast and are passed over before anything is read
    // from them.
    int BlankSlots() {
        const auto slots = UiRoot::Get()->GetChild<UiComponent>("game.problem")->Children();
        return static_cast<int>(std::ranges::count_if(slots, [](const Ref<UiObject>& child) {
            const Ref<UiComponent> slot = child.As<UiComponent>();
            return slot && slot->IsVisible() && slot->GetChild("context")->Alpha() == 0;
        }));
    }
};

TEST_F(Props, PenMagnifierAndBroomGiveTheirHintsAndCostOneEach) {
    LaunchWithProps();
    Use(MarkPen, 1);
    EXPECT_TRUE(IsVisible("MarkerLine"));
    EXPECT_EQ(TextOf("MarkPen/cout"), "1");

    Use(Magnifier, 1.9);
    EXPECT_EQ(Level()->GetFirstWordOfSentence(*Level()->CurrentSentence())->State(), WordState::Tip_Magnifier);

    // Without blanks beforehand, the 0 after the Broom would prove nothing.
    EXPECT_GT(BlankSlots(), 0);
    Use(Broom, 1.2);
    driver->Wait(0.4);
    EXPECT_EQ(BlankSlots(), 0);

    // The next sentence starts without the marker line and with blanks of its own, so the hints
    // hold for one sentence.
    SolveSentence();
    EXPECT_FALSE(IsVisible("MarkerLine"));
    EXPECT_GT(BlankSlots(), 0);
}

TEST_F(Props, TheGramophonePlaysTheSentenceAndLeaves) {
    LaunchWithProps();
    Use(Gramophone, 1.2);
    EXPECT_GT(Kiln::Testing::Hear([&] { driver->Wait(0.8); }).Level(), 0.03);
    AwaitGone("horn", 3);

    // The vanishing tiles of a cleared sentence do not take one away that is still in the air.
    SolveSentence(0.8);
    Use(Gramophone, 1.2);
    EXPECT_TRUE(IsVisible("horn"));
}

TEST_F(Props, AGramophoneThatLeavesDoesNotStartTheClockUnderAnotherProp) {
    LaunchWithProps();
    Use(Gramophone);
    driver->Tap("item_list/Magnifier");
    // Use came back with the level playing, and the Magnifier has paused it again. Hiding the horn
    // now makes the Gramophone end inside the Magnifier's pause; the level must stay Paused until
    // the Magnifier itself is done.
    ProUsingHelper::Ins()->prop_gramo.Hide();
    AwaitGone("horn", 1);
    EXPECT_EQ(Level()->GetGameState(), GameState::Paused);
    AwaitPlaying();
}

TEST_F(Props, AFreezeHoldsTheClockForItsSecondsAndASecondOneAddsUp) {
    LaunchWithProps();
    Use(Frozen, 0.7);
    // A copy, so its nowTime is still that of the first freeze when the thaw is compared with it.
    const CountdownTimeEvent frozen = Level()->Countdown();
    ASSERT_TRUE(frozen.isFrozen);
    Use(Frozen, 1.6);
    // Allows 2 seconds to run off meanwhile: with 10 left in the copy, at least 18 must be left
    // after the second freeze.
    EXPECT_GE(Level()->Countdown().frozenTime, 2 * frozen.frozenTime - 2);
    EXPECT_EQ(TextOf("frozen_count_down"), fmt::format("{}s", Level()->Countdown().frozenTime));

    Await("the thaw", [] { return !Level()->Countdown().isFrozen; }, 100);
    EXPECT_EQ(Level()->Countdown().nowTime, frozen.nowTime);
    // Slightly more than one second, so that the clock has gone down by exactly 1.
    driver->Wait(1.05);
    EXPECT_EQ(Level()->Countdown().nowTime, frozen.nowTime - 1);
    EXPECT_FALSE(UiRoot::Get()->GetChild("frozen_anim")->IsVisible());
}

TEST_F(Props, ChangingTheMusicDuringAnEliminationOrWithAFailingDownloadLeavesAPlayableLevel) {
    LaunchWithProps();
    const std::string firstSong = TextOf("lantern1");
    // No wait here, so the song is changed while the solved sentence is still being cleared away.
    SolveSentence(0);
    Use(ChangeMusic, 0.64);
    const std::string secondSong = TextOf("lantern1");
    EXPECT_NE(secondSong, firstSong);
    // The count is back at the first sentence although one has just been solved: a new song starts
    // over.
    EXPECT_THAT(TextOf("sub_level_count_title"), testing::StartsWith("1/"));
    SolveSentence();

    Do(R"({"do":"fault","path":"/quillon/audio","kind":"status","value":500})");
    // With the audio answering 500, the level must not stay on the second song or hang: it shows
    // the first title and can be solved to the end.
    Use(ChangeMusic);
    EXPECT_EQ(TextOf("lantern1"), firstSong);
    Do(R"({"do":"fault","path":"/quillon/audio","kind":"none"})");
    TakeErrors();
    SolveLevel();
}

TEST_F(Props, ARefusedTapSaysWhyAndCostsNothing) {
    const auto refusal = [&](ItemTypeEnum type) {
        driver->Tap("item_list/" + EnumName(type));
        EXPECT_EQ(Owned(type), 2);
        return TextOf("toast/content");
    };
    LaunchWithProps(4);
    EXPECT_EQ(refusal(Frozen), "这个道具将在第6关解锁");
    SolveSentence(0);
    EXPECT_EQ(refusal(Broom), "请稍等一下再使用道具");
    driver->Wait(3);
    // Tapped directly, because this one is accepted and costs a MarkPen. The Magnifier is then
    // refused while the pen is in use, with the same words as during an elimination.
    driver->Tap("item_list/MarkPen");
    EXPECT_EQ(refusal(Magnifier), "请稍等一下再使用道具");

    AwaitPlaying();
    // Unlocked by hand, or the refusal would be about the unlock level and not about this level's
    // ban on changing songs.
    Player().GameData.UnlockItems.push_back(ChangeMusic);
    EXPECT_EQ(refusal(ChangeMusic), "本关不能使用换歌");
}

TEST_F(Props, EachPowerFlightKeepsItsOwnArrival) {
    LaunchWithProps();
    std::vector<int> arrived;
    for (const int pack : {1, 2}) {
        // There is one stopAct for all flights, and the second round replaces it 0.2 seconds after
        // the first flight set off. A flight that read it on landing would give 2, 2 and not 1, 2.
        ProUsingHelper::Ins()->prop_addPower.stopAct = [&arrived, pack] { arrived.push_back(pack); };
        ProUsingHelper::Ins()->Run(Power_5, Vec3(0), {Vec3(100, 100, 0)});
        driver->Wait(0.2);
    }
    driver->Wait(1);
    EXPECT_THAT(arrived, testing::ElementsAre(1, 2));
}

TEST_F(Props, SkippingALevelThatWasLostBeforePaysTheLesserRewardAndNeverOverfillsPower) {
    LaunchIntoLevel({.level = 5, .power = 29});
    // Marks the level as lost earlier, which is what brings the reward down to 20 acorns.
    CurrentLevel().LeveState = LevelCompleteState::Failed;
    ProUsingHelper::Ins()->Run(SkipLevel);
    AwaitScene("Start");
    EXPECT_EQ(CurrentLevel().LevelId, 6);
    EXPECT_EQ(Player().BaseData.AcornN, 20);
    EXPECT_EQ(Player().BaseData.PowerN, 30);
    EXPECT_EQ(Owned(Gramophone), 1);
}

TEST_F(Props, ACloseInMidFlightIsClean) {
    LaunchWithProps();
    // Each round leaves 0.3 seconds into a prop's animation and launches again. The sentence
    // solved at the end is played in the level launched after the last of them.
    for (const char* prop : {"MarkPen", "Frozen", "ChangeMusic"}) {
        driver->Tap(std::string("item_list/") + prop);
        driver->Wait(0.3);
        LeaveGame();
        LaunchWithProps();
    }
    SolveSentence();
}

}  // namespace
}  // namespace QuillonApp::Testing
