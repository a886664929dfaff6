/*
 * Plays levels through real pointer input and checks the tiles, labels, popups, clock and sound
 * that result. The fixture launches into a level, reads tile states in the order of the current
 * sentence and solves sentences by dragging along their points. A parameterised fixture swaps
 * other maps into a running level so that the maps of each style can be played to the end. Further
 * tests cover the clock, leaving at awkward moments and, without launching the game, the star
 * rating.
 */
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "support/Hearing.h"
#include "support/lyric/LevelJourney.h"

namespace QuillonApp::Testing {
namespace {

using testing::Each;
using testing::ElementsAre;
using enum WordState;

class BoardPlay : public LevelJourney {
protected:
    static Ref<LevelWord> Tile(int x, int y) { return Board()->GetWord(x, y); }

    /// Of the current sentence's tiles.
    static std::vector<WordState> States() {
        // Ordered by the sentence's characters, not by place on the board, so the first entry is
        // where the right drag begins. Call it while those tiles still stand, because each lookup
        // is dereferenced unchecked.
        std::vector<WordState> states;
        for (const Lyric& character : Level()->CurrentSentence()->ALyric)
            states.push_back(Board()->GetLevelWord(character.Position)->State());
        return states;
    }

    /// Level 1 begins with five tiles in a row, below which its second sentence lies.
    void LaunchIntoFirstLevel() { LaunchIntoLevel({.level = 1}); }
};

TEST_F(BoardPlay, ADragSkipsDiagonalsFillsStraightJumpsAndBacktracks) {
    LaunchIntoFirstLevel();
    const Points row = SentencePoints();
    // One tile down from the second, which makes it a diagonal neighbour of the first. Moving
    // there must change nothing.
    const KilnHost::Point belowSecond{row[1].x, row[1].y + 88};

    driver->Pointer(KILN_POINTER_DOWN, row[0]);
    EXPECT_THAT(States(), ElementsAre(Selected, Tip, Normal, Normal, Normal));
    driver->Pointer(KILN_POINTER_MOVE, belowSecond);
    EXPECT_THAT(States(), ElementsAre(Selected, Tip, Normal, Normal, Normal));
    // Jumps from tile 0 to tile 3 in one move; tiles 1 and 2 are filled in, and the hint moves on
    // to tile 4.
    driver->Pointer(KILN_POINTER_MOVE, row[3]);
    EXPECT_THAT(States(), ElementsAre(Selected, Selected, Selected, Selected, Tip));
    Shot("quillon_drag");
    // Going back one tile releases tile 3, which becomes the hint again. The next move does the
    // same over two tiles at once.
    driver->Pointer(KILN_POINTER_MOVE, row[2]);
    EXPECT_THAT(States(), ElementsAre(Selected, Selected, Selected, Tip, Normal));
    driver->Pointer(KILN_POINTER_MOVE, row[0]);
    EXPECT_THAT(States(), ElementsAre(Selected, Tip, Normal, Normal, Normal));

    // The last tile is reached in the frame of the release.
    driver->Pointer(KILN_POINTER_UP, row[4]);
    EXPECT_EQ(TextOf("sub_level_count_title"), "2/4");
}

TEST_F(BoardPlay, AWrongLineShakesAndStaysAndTheRightOneVanishesToItsMusic) {
    LaunchIntoFirstLevel();
    Points backwards = SentencePoints();
    // The same tiles in the wrong order, so the line is refused for its direction and not for its
    // letters.
    std::ranges::reverse(backwards);
    driver->Drag(backwards);
    EXPECT_EQ(States().back(), WordUnSelected);
    driver->Wait(0.5);
    EXPECT_THAT(States(), Each(Normal));
    EXPECT_EQ(TextOf("problem_lyric_1/context"), "松");
    // Times count from the start of this listening. Near silence shows that a wrong line starts no
    // music.
    EXPECT_LT(Kiln::Testing::Hear([&] { driver->Wait(0.3); }).Between(0.2, 0.3).Level(), 0.01);

    // Kept before solving, because the current sentence moves on afterwards and its first tile
    // could no longer be looked up.
    const LyricPosition first = Level()->CurrentSentence()->ALyric.front().Position;
    SolveSentence(0.3);
    Shot("quillon_vanish");
    const auto heard = Kiln::Testing::Hear([&] { driver->Wait(3); });
    // The line's music must be heard early and be over by 2.5 seconds, so a clip that runs on into
    // the rest of the song fails.
    EXPECT_GT(heard.Between(0.3, 1.2).Level(), 0.03);
    EXPECT_LT(heard.Between(2.5, 3).Level(), 0.005);
    EXPECT_FALSE(Tile(first.x, first.y));
}

TEST_F(BoardPlay, ATapOnABlockedTileDoesNotSwallowTheNextDragFromIt) {
    LaunchIntoFirstLevel();
    // The tap lands while no tile accepts touches. The drag that follows starts on that same tile,
    // so a press left half handled would spoil it.
    AllowTouches(TouchableTiles::None);
    driver->Tap(SentencePoints().front());
    AllowTouches(TouchableTiles::All);
    SolveSentence();
}

TEST_F(BoardPlay, AStackedTileShowsItsNextCharacterAndDoesNotLockTheNewbieGuide) {
    LaunchIntoLevel({.level = 6});
    Shot("quillon_stacks");
    // Puts the newbie guide back to its beginning in a level with stacks, so that the guide's tip
    // and a stacked tile meet.
    Player().GameData.Guide = 0;
    const std::vector<Lyric> line = Level()->CurrentSentence()->ALyric;
    const auto stacked = std::ranges::find_if(line, [](const Lyric& character) { return character.Position.z > 0; });
    ASSERT_NE(stacked, line.end());
    // Held from before the solve, since the tile drops to a lower z and its old position no longer
    // describes it. A tile marked 3 must then show 2 and its next character.
    const Ref<LevelWord> tile = Board()->GetLevelWord(stacked->Position);
    const int count = std::stoi(tile->WordLevelText()->GetText());

    SolveSentence();
    EXPECT_EQ(tile->WordText()->GetText(), tile->CurData()->Context);
    EXPECT_LT(tile->Position().z, stacked->Position.z);
    EXPECT_EQ(tile->WordLevelText()->GetText(), std::to_string(count - 1));
    EXPECT_TRUE(IsVisible("tip_step/content"));
    SolveSentence();
}

class EveryMap : public BoardPlay, public testing::WithParamInterface<StyleType> {
protected:
    /// Puts that map in the current level's place, and starts the level again.
    void PlayMap(int mapId) {
        const LevelInfos level = CurrentLevel();
        const Ref<GameMapDownloader> store = GameMapDownloader::Ins();
        // The level's own map is loaded first, so that the current level has a complete entry
        // whose parts can be replaced below.
        store->PreloadingPostcard(level.styleType, level.LevelId, -1);
        Await("the level's own map", [&] { return store->IsStyleLevelDownloadSuccess(level.styleType); });

        const auto other = std::make_shared<MapStruct>(level.styleType, level.LevelId, mapId);
        // The callback holds its own reference to the map, which keeps it alive until the files
        // have arrived.
        store->RealDownloadLevelMap(other, [other](const auto& files) { other->FillFrom(files); });
        Await("the other map", [&] { return other->IsAllLoad(); });
        // Just the puzzle and the audio are replaced; the entry keeps its own style and level
        // number, by which the game goes on finding it.
        store->GetCurrentLevel(level.styleType)->quillo = other->quillo;
        store->GetCurrentLevel(level.styleType)->audio = other->audio;

        // Silences the previous map before the music change starts the level on the new one.
        AudioManager::Ins()->StopAll();
        Level()->StartRoutine(Level()->ChangeMusic(false, nullptr));
        Level()->Paused(false);
    }
};

TEST_P(EveryMap, IsSolvedByPointer) {
    const StyleType style = GetParam();
    LaunchIntoLevel({.level = 4});
    Player().LevelData.LevelStyle.Set(style);
    // Assigned through a reference, so the running player's level changes in place, after the
    // style that it belongs to was selected.
    CurrentLevel() = {.styleType = style, .LevelId = 2};

    int solved = 0;
    for (int mapId = 1; mapId < 10'000; ++mapId) {
        // Ids have gaps, so the whole range is tried and those without a map in this style are
        // passed over.
        if (!LevelConfigHelper::Ins()->HasStyleMapID(style, mapId)) continue;
        SCOPED_TRACE(mapId);
        PlayMap(mapId);
        while (Level()->CurrentSentence()) SolveSentence(1.2);
        EXPECT_FALSE(IsVisible("Character"));
        ++solved;
    }
    // Guards against a run that finds no maps and so passes without playing anything.
    EXPECT_GE(solved, 2);
}

INSTANTIATE_TEST_SUITE_P(, EveryMap, testing::ValuesIn(kAllStyles),
                         [](const auto& info) { return EnumName(info.param); });

TEST_F(BoardPlay, TheClockWarnsThenRunsOutAndAddedTimeSetsIt) {
    LaunchIntoLevel({.level = 6}, {.language = kEnglish});
    Await("twenty seconds", [] { return Level()->Countdown().nowTime == 20; }, 100);
    EXPECT_EQ(TextOf("time_cout_down"), "00:20");
    Shot("quillon_level_en");
    // One second more than the clock still shows. The popup must be up before time is added, as
    // the last check is that Over turns back into Playing.
    AwaitVisible("time_over_popup", 21);
    EXPECT_EQ(Level()->GetGameState(), GameState::Over);
    EXPECT_EQ(EventBlackboard::Ins()->costTime, 100);

    DataEventListener::Hander()->Sender(AddGameTimeData{.addTimes = 30});
    EXPECT_EQ(TextOf("game_time/game_count_down/time_cout_down"), "00:30");
    EXPECT_EQ(Level()->GetGameState(), GameState::Playing);
}

TEST_F(BoardPlay, TheSongsEndPassesTheLevelOnceWithoutATap) {
    LaunchIntoLevel({.level = 7});
    while (Level()->CurrentSentence()) SolveSentence(0.9);
    EXPECT_EQ(TextOf("end/context"), "继续");
    Shot("quillon_continue");
    // Taken once the last sentence is solved; the clock must still show it after the popup and the
    // long wait.
    const int timeLeft = Level()->Countdown().nowTime;
    AwaitVisible("level_end_popup");
    // Leaves room for the song's end to pass the level a second time. The level must stay at 7 as
    // FirstSucceed, with 50 acorns.
    driver->Wait(15);
    EXPECT_FALSE(IsVisible("end/context"));
    EXPECT_EQ(Level()->Countdown().nowTime, timeLeft);
    EXPECT_EQ(CurrentLevel().LeveState, LevelCompleteState::FirstSucceed);
    EXPECT_EQ(CurrentLevel().LevelId, 7);
    EXPECT_EQ(Player().BaseData.AcornN, 50);
}

TEST_F(BoardPlay, GoingToTheBackgroundBeforeTheStartKeepsTheClockStillBehindThePausePopup) {
    LaunchIntoLevel({.level = 8, .propGuidesDone = false});
    // The case depends on the level not having started yet, so the test stops here if it has.
    ASSERT_EQ(Level()->GetGameState(), GameState::Init);
    driver->Pause();
    driver->Resume();
    driver->Wait(3);
    // Three seconds after the return the clock is still full; it starts to fall once the pause
    // popup is closed.
    EXPECT_EQ(Level()->Countdown().nowTime, Level()->Countdown().totalTime);

    driver->Tap("game_pause_popup/btn_goon");
    driver->Wait(2);
    EXPECT_LT(Level()->Countdown().nowTime, Level()->Countdown().totalTime);
    SolveSentence();
}

TEST_F(BoardPlay, LeavingBeforeTheStartTakesTheMaskAway) {
    LaunchIntoLevel({.level = 8, .propGuidesDone = false});
    GameScenes::LoadStart();
    AwaitScene("Start");
    driver->Wait(1.5);
    // A mask left over from the level would catch this tap, and the style panel would not open.
    driver->Tap("btn_style_change");
    AwaitVisible("style_panel/style_panel", 2);
    EXPECT_FALSE(Board());
}

TEST_F(BoardPlay, ACloseInMidDragLeavesNothingBehindAndTheGameStartsAgain) {
    LaunchIntoLevel({.level = 3});
    SolveSentence(0.2);
    // Pressed and never released before the game closes. The release then arrives with no board
    // left to receive it.
    driver->Pointer(KILN_POINTER_DOWN, PointOf(3, 3));
    LeaveGame();
    driver->Pointer(KILN_POINTER_UP, {300, 800});
    EXPECT_FALSE(Board());

    Relaunch();
    SolveLevel();
}

TEST(LevelRating, FollowsTheTimeLeft) {
    struct Case {
        int logic, type, left, stars;
    };
    // With 60 seconds in all, logic 3 gives three stars from 30 left and two from 12, while logic
    // 2 gives three from 12. Logic 1 gives three even at 0, logic 4 one even at 60, and type 1
    // three even below zero. The first row names its type so that the list's type can be deduced.
    for (const auto [logic, type, left, stars] : {Case{3, 0, 30, 3},
                                                  {3, 0, 29, 2},
                                                  {3, 0, 12, 2},
                                                  {3, 0, 11, 1},
                                                  {2, 0, 12, 3},
                                                  {2, 0, 11, 2},
                                                  {1, 0, 0, 3},
                                                  {4, 0, 60, 1},
                                                  {3, 1, -5, 3}}) {
        const LevelConfigle row{.LevelTime = 60, .LevelType = type, .SettlementLogic = logic};
        EXPECT_EQ(LevelRules::GetRating(&row, left), stars) << "logic " << logic << ", " << left << " s left";
    }
}

}  // namespace
}  // namespace QuillonApp::Testing
