/*
 * Checks how a map is chosen for a level, how its files are downloaded, retried and let go, and
 * how its sound is played. The choice tests put in small tables of their own, while the download
 * tests count the requests that reach the sandbox. A preload only starts the work, so time has to
 * pass through Wait or Await before a map is examined. Requests and errors pile up until they are
 * taken, which is why many steps begin or end by emptying them.
 */
#include <algorithm>

#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/DataTest.h"
#include "platform/toolkit/UiRoot.h"
#include "support/Hearing.h"

namespace QuillonApp {
namespace {

using Testing::Hear;

/// Works in a style that the start page does not preload.
constexpr StyleType kOther = StyleType::T_00;

class Maps : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Launch({.level = 7});
    }

    // The order matters: InitAllStyleMap builds the helper's view from the stored tables, so both
    // must be in place before it runs.
    static void UseTables(const std::vector<LevelConfigle>& levels, const std::vector<MapConfig>& maps) {
        GlobalConfig::Ins()->InitVolatile(VolatileConfig{std::vector<StyleConfig>{{.Id = kOther}}, levels});
        PlayerInfoPrefs::SetStyleMap(kOther, {maps});
        LevelConfigHelper::Ins()->InitAllStyleMap();
    }

    static LevelConfigle Level(int number, float lowest, float highest) {
        return {.StyleId = kOther, .LevelNumber = number, .UpperLimitScore = highest, .LowerLimitScore = lowest};
    }

    // The beat goes into the name of the audio file and nowhere else, so the choice has to read it
    // from there.
    static MapConfig Map(int id, const std::string& name, const std::string& beat, float difficulty) {
        return {
            .Id = id, .StyleId = kOther, .BeatName = name, .AudioUrl = "/" + beat + ".mp3", .Difficulty = difficulty};
    }

    // A choice among several maps is random, so the set gathers many draws. If two maps are
    // equally likely, 40 draws leave one of them out about once in 2^39 runs.
    static std::set<int> Picks(int level) {
        std::set<int> picks;
        for (int draw = 0; draw < 40; ++draw) picks.insert(LevelConfigHelper::Ins()->GetMapID(kOther, level));
        return picks;
    }

    MapPtr AwaitLoaded(StyleType style, int level) {
        // The level must have been preloaded before; a level that the store does not hold gives an
        // empty pointer.
        const MapPtr map = GameMapDownloader::Ins()->GetLevel(style, level);
        Await("the map", [&] { return map->IsAllLoad(); });
        return map;
    }
};

TEST_F(Maps, ChoiceFallsBackThroughEarlierWindowsAndNeverRepeats) {
    std::vector levels{Level(1, 1, 2), Level(2, 3, 4), Level(3, 5, 6), Level(4, 5, 6)};
    levels[1].DifficultyLabel = 1;
    levels[3].MapId = 1207;
    UseTables(levels, {Map(1, "A", "a", 1), Map(2, "B", "b", 2), Map(3, "C", "c", 3), Map(4, "D", "d", 5)});
    const auto tables = LevelConfigHelper::Ins();

    // A fixed MapId wins without a look at the maps: the table has no 1207. A change of music
    // ignores it and searches the window of 5 to 6, where map 4 lies.
    EXPECT_EQ(tables->GetMapID(kOther, 4), 1207);
    EXPECT_EQ(tables->GetChangeMusicId(kOther, 4), 4);
    tables->AddNewFitlerInfo(4, kOther);
    // With map 4 used up, the window of level 3 is empty. Level 2 would offer map 3 but carries a
    // difficulty label, so the search goes on to level 1 and its maps 1 and 2. Level 2 itself may
    // still use its own window.
    EXPECT_THAT(Picks(3), ElementsAre(1, 2)) << "the hard level lends no window";
    EXPECT_EQ(tables->GetMapID(kOther, 2), 3);

    tables->AddNewFitlerInfo(1, kOther);
    tables->AddNewFitlerInfo(2, kOther);
    // Map 3 is still unplayed, but its level lends nothing, so no choice is left. The two methods
    // report that differently: -1 here, 0 for a change of music.
    EXPECT_EQ(tables->GetMapID(kOther, 3), -1);
    EXPECT_EQ(tables->GetChangeMusicId(kOther, 3), 0);
}

TEST_F(Maps, ChoicePrefersUnplayedSongsAndThenUnplayedBeats) {
    UseTables({Level(1, 1, 1)},
              {Map(1, "Old", "old", 0), Map(2, "New", "old", 1), Map(3, "Old", "new", 1), Map(4, "Old", "old", 1)});
    // A reference to the live filter, so each assignment changes what the next draw sees. Map 1
    // has difficulty 0 and lies outside the window of 1 to 1; it serves to mark "Old" and "old" as
    // played. Then map 2 wins by its new name, map 3 by its new beat once both names are played,
    // and map 4 is what remains.
    std::vector<int>& played = GameDataHander::Ins()->GetMapFilterData().mapIds;
    played = {1};
    EXPECT_THAT(Picks(1), ElementsAre(2));
    played = {1, 2};
    EXPECT_THAT(Picks(1), ElementsAre(3));
    played = {1, 2, 3};
    EXPECT_THAT(Picks(1), ElementsAre(4));
}

TEST_F(Maps, HeldMapsNarrowTheWindowOfRecentSongs) {
    MusicFilter filter{.style = kOther};
    for (int song = 0; song <= 100; ++song) filter.AddMusicAndBeat(std::to_string(song), std::to_string(song));
    // Of the songs 0 to 100 the filter keeps the last 50 names, 51 to 100, and the last 100 beats,
    // 1 to 100.
    EXPECT_EQ(filter.preBeatsName.front(), "51");
    EXPECT_EQ(filter.preBeats.front(), "1");
    EXPECT_TRUE(filter.FilterdMusicName("51"));

    GameMapDownloader::Ins()->PreloadingMap(kOther, 2, -1);
    AwaitLoaded(kOther, 2);
    EXPECT_TRUE(filter.FilterdMusicName("七十个字"));
    // The map held by the store takes one of the 50 places, so the oldest name drops out and 52
    // becomes the first.
    EXPECT_FALSE(filter.FilterdMusicName("51"));
    EXPECT_TRUE(filter.FilterdMusicName("52"));
}

// The files of level 4 of the 90s, which rewards a postcard, in the order of their download.
const std::vector<std::string> kLevelFiles = {"/quillon/audio/bicycle.mp3", "/quillon/songs/2004.json",
                                              "/quillon/postcards/101.jpg", "/quillon/postcards/101_snippet.mp3"};

TEST_F(Maps, APreloadAsksAgainAFewTimesAMinuteAfterTheNetworkFailsAndNotOnceAFileIsRefused) {
    // The field failing is an index into kLevelFiles, and requests follows the same order. For
    // example, {2, Status} gives {3, 3, 9, 0}: each of three tries fetches files 0 and 1 once,
    // asks three times for file 2 and never gets to file 3.
    struct Row {
        std::size_t failing;
        FaultKind kind;
        std::optional<double> value;
        std::vector<std::size_t> requests;  ///< Of each file, in a minute.
    };
    // Three tries of three attempts; a refusal ends the first try. Each try fetches the files before the failing one.
    const Row rows[] = {
        {0, FaultKind::Status, {}, {9, 0, 0, 0}},
        {1, FaultKind::Status, 404, {3, 9, 0, 0}},
        {2, FaultKind::Status, {}, {3, 3, 9, 0}},
        {3, FaultKind::Status, 404, {3, 3, 3, 9}},
        {2, FaultKind::HugeRedirect, {}, {1, 1, 3, 0}},
        {3, FaultKind::EndlessRedirect, {}, {1, 1, 1, 3}},
        {1, FaultKind::EmptyRedirect, {}, {3, 9, 0, 0}},
        // Each attempt follows the redirect to itself once before its heads are too long.
        {0, FaultKind::FatRedirect, {}, {6, 0, 0, 0}},
    };
    const auto store = GameMapDownloader::Ins();
    for (const Row& row : rows) {
        const std::string& failing = kLevelFiles.at(row.failing);
        SCOPED_TRACE(failing + " " + std::string(EnumName(row.kind)));
        Sandbox().SetFault({.path = failing, .kind = row.kind, .value = row.value});
        // Drops what earlier steps requested, so that the counts start from zero.
        Sandbox().TakeRequests();
        store->PreloadingPostcard(StyleType::T_90, 4, -1);
        driver->Wait(60);
        const std::vector<std::string> paths = TakeRequestPaths("/quillon/");
        std::vector<std::size_t> requests;
        for (const std::string& file : kLevelFiles) requests.push_back(std::ranges::count(paths, file));
        EXPECT_EQ(requests, row.requests);
        EXPECT_FALSE(store->GetLevel(StyleType::T_90, 4)->IsAllLoad());

        // A page that asks for the level again asks for its files anew.
        store->PreloadingPostcard(StyleType::T_90, 4, -1);
        driver->Wait(0.5);
        EXPECT_THAT(TakeRequestPaths(failing), Not(IsEmpty()));
        // Lets the second round of tries run out while the file still fails; otherwise its late
        // requests would be counted in the next row.
        driver->Wait(60);
        Heal();
        TakeErrors();
    }
    // After all those failures the same level still loads once its files can be had.
    store->PreloadingPostcard(StyleType::T_90, 4, -1);
    AwaitLoaded(StyleType::T_90, 4);
}

TEST_F(Maps, AnUnreadableSongTextIsReadThreeTimesAndTheNextPageThatAsksBringsItsMapWithItsWholeName) {
    // A copy is changed and stored again, and the helper is then rebuilt from it. The new name
    // contains a comma, which must not cut it short.
    StyleMapConfig maps = *PlayerInfoPrefs::GetStyleMap(kOther);
    maps.Maps.at(1).BeatName = "One, Two";
    PlayerInfoPrefs::SetStyleMap(kOther, maps);
    LevelConfigHelper::Ins()->InitAllStyleMap();

    // A text that arrives but cannot be read is read three times, 2 s and 4 s apart, and then left alone.
    const std::string text = "/quillon/songs/1002.json";
    Serve(text, R"({"Sentences":[]})");
    GameMapDownloader::Ins()->PreloadingPostcard(kOther, 2, -1);
    std::size_t readings = 0;
    // Taking the paths empties the list, so the sum is kept outside and each call returns the
    // total so far.
    const auto read = [&] { return readings += TakeRequestPaths(text).size(); };
    while (read() == 0) driver->Wait(0.05);
    // The waits add up to 1.9, 2.2, 6.0, 6.5 and 36.5 s after the first reading was seen. The
    // second reading falls due at about 2 s and the third at about 6 s, so each is bracketed by a
    // check before and one after.
    for (const auto& [seconds, count] : {std::pair(1.9, 1u), {0.3, 2u}, {3.8, 2u}, {0.5, 3u}, {30.0, 3u}}) {
        driver->Wait(seconds);
        EXPECT_EQ(read(), count) << "after " << seconds << " s more";
    }
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("a song text that cannot be read: it is not preloaded again")));

    // The next page that asks for the level brings it.
    Serve(text, R"({"Sentences":[{"ALyric":[{"Context":"啦"}]}]})");
    GameMapDownloader::Ins()->PreloadingPostcard(kOther, 2, -1);
    const MapPtr map = AwaitLoaded(kOther, 2);
    TakeErrors();
    EXPECT_EQ(map->beatsName, "One, Two");
    EXPECT_EQ(map->beats, "textmessage");
}

TEST_F(Maps, AMapWithoutAddressesIsRetriedAtAWalkingPace) {
    UseTables({Level(1, 0, 1)}, {{.Id = 1, .StyleId = kOther}});
    GameMapDownloader::Ins()->PreloadingPostcard(kOther, 1, -1);
    driver->Wait(5);
    // A retry without a pause would log an error at every step; fewer than 40 in 5 s means fewer
    // than 8 a second.
    EXPECT_THAT(TakeErrors(), SizeIs(Lt(40)));
    EXPECT_FALSE(GameMapDownloader::Ins()->GetLevel(kOther, 1)->IsAllLoad());
    LeaveGame();
    TakeErrors();
}

TEST_F(Maps, AMapWithASoundThatIsAPictureIsFetchedThreeTimesAndThenNotPreloadedAgain) {
    // Every postcard file is a picture, so the pictures load and the snippets do not.
    Serve("/quillon/postcards/", EncodePng(Bitmap(4, 4, {0, 0, 255, 255})));
    GameMapDownloader::Ins()->PreloadingPostcard(StyleType::T_90, 4, -1);
    driver->Wait(60);
    // Three requests match a refused file in the table of failures above, not the nine of a
    // failing network.
    EXPECT_THAT(TakeRequestPaths("_snippet."), SizeIs(3));
    EXPECT_FALSE(GameMapDownloader::Ins()->GetLevel(StyleType::T_90, 4)->IsAllLoad());
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, AllOf(SizeIs(Le(4)), Contains(HasSubstr("a file that was refused: it is not preloaded"))));
}

TEST_F(Maps, APostcardIsLoadedWithItsLevelAndOldMapsAreLetGo) {
    const auto store = GameMapDownloader::Ins();
    for (const int level : {4, 5, 6}) store->PreloadingPostcard(StyleType::T_90, level, -1);
    store->PreloadingPostcard(StyleType::T_90, 7, -1);
    const MapPtr oldest = AwaitLoaded(StyleType::T_90, 4);
    // This reference does not keep the clip alive: it turns false below once the store lets the
    // map go, although oldest still holds the map itself.
    const Ref<AudioClip> snippet = oldest->pcInfo.clip;
    EXPECT_TRUE(snippet);
    for (const int level : {5, 6, 7}) AwaitLoaded(StyleType::T_90, level);

    Sandbox().TakeRequests();
    store->PreloadingPostcard(StyleType::T_90, 4, -1);
    store->PassCurrentLevel(StyleType::T_90);
    store->PassCurrentLevel(StyleType::T_90);
    driver->Wait(0.3);
    // Level 4 was already loaded, so asking for it again fetched nothing; nor did the two passes,
    // after which level 4 is gone and level 5 remains.
    EXPECT_THAT(TakeRequestPaths("quillon"), IsEmpty());
    EXPECT_FALSE(snippet);
    EXPECT_FALSE(store->GetLevel(StyleType::T_90, 4));
    EXPECT_TRUE(store->GetLevel(StyleType::T_90, 5));
}

TEST_F(Maps, AChangeOfMusicBringsAnotherSongOrLeavesTheCurrentOne) {
    const auto store = GameMapDownloader::Ins();
    store->PreloadingPostcard(StyleType::T_90, 7, -1);
    const MapPtr current = AwaitLoaded(StyleType::T_90, 7);
    const auto change = [&] {
        bool isDone = false;
        // The callback writes to a local variable, so the lambda must not return before Await has
        // seen it run.
        store->ReplaceCurrentLevel(StyleType::T_90, [&] { isDone = true; });
        Await("the change", [&] { return isDone; });
        return store->GetCurrentLevel(StyleType::T_90, true);
    };
    EXPECT_NE(change()->quillo->MusicName, current->quillo->MusicName);

    Refuse("/quillon/audio/");
    // The callback comes after a failure too. The result is the very map from the start, although
    // the change before had brought another song.
    EXPECT_EQ(change(), current);
    TakeErrors();
    AwaitVisible(GameText(94));
}

TEST_F(Maps, EveryShippedLineSoundsInsideItsClip) {
    const auto store = GameMapDownloader::Ins();
    for (const StyleType style : kAllStyles) {
        const StyleMapConfig table = *PlayerInfoPrefs::GetStyleMap(style);
        for (const MapConfig& row : table.Maps) {
            const auto map = std::make_shared<MapStruct>(style, 1, row.Id);
            // The callback holds its own pointer to the map, which keeps it alive until the files
            // arrive.
            store->RealDownloadLevelMap(map, [map](const auto& files) { map->FillFrom(files); });
            Await(row.BeatName, [&] { return map->IsAllLoad(); });
            // The clip gives its length in seconds and the sentences end in milliseconds, hence
            // the factor of 1000.
            EXPECT_GE(map->audio->Length() * 1000, map->quillo->Sentences.back().EndTime) << row.BeatName;
            // Frees each map before the next is fetched, so the sounds of the whole table are not
            // held together.
            map->Release();
        }
    }
}

using Audio = DataTest;

TEST_F(Audio, AStretchFadesInAndOutAndOnlyTheLastOneCompletes) {
    Launch({});
    driver->Wait(2);  // Until the start page has fallen silent.
    const auto clip = AudioClip::Create("tones", Testing::Tones({300, 600, 900}, 1));
    const auto audio = AudioManager::Ins();
    std::string completed;
    // The clip has one second each of 300, 600 and 900 Hz. The first stretch is replaced at once
    // and its callback never runs. The second is heard as 600 Hz from 0 to 1 s, and its completion
    // starts the third, 900 Hz until about 1.8 s. The quiet spans at 0 and 1 s are the fades.
    const auto heard = Hear([&] {
        audio->PlaySegmentClip(clip, 0, 500, [&] { completed += "replaced "; });
        audio->PlaySegmentClip(clip, 1000, 2000, [&] {
            completed += "first ";
            audio->PlaySegmentClip(clip, 2000, 2800, [&] { completed += "second"; });
        });
        driver->Wait(2.5);
    });
    EXPECT_EQ(completed, "first second");
    EXPECT_NEAR(heard.Between(0.3, 0.7).Pitch(), 600, 5);
    EXPECT_NEAR(heard.Between(0.3, 0.7).Level(), Testing::kToneLevel, 0.05);
    EXPECT_LT(heard.Between(0, 0.08).Level(), Testing::kToneLevel / 2);
    EXPECT_LT(heard.Between(0.96, 1.04).Level(), Testing::kToneLevel / 2);
    EXPECT_NEAR(heard.Between(1.3, 1.6).Pitch(), 900, 5);
    EXPECT_LT(heard.Between(2.1, 2.4).Level(), 0.001);
}

TEST_F(Audio, AnOverlappingStretchLeavesTheSongAloneAndBothPauseWithTheApp) {
    Launch({});
    driver->Wait(2);
    const auto clip = AudioClip::Create("tones", Testing::Tones({300, 600}, 1));
    std::string completed;
    AudioManager::Ins()->PlaySegmentClip(clip, 0, 2000, [&] { completed += "song"; });
    AudioManager::Ins()->PlaySegment(clip, 0, 600, [&] { completed += "overlap "; });
    driver->Wait(0.3);
    driver->Pause();
    EXPECT_LT(Hear([&] { driver->Wait(3); }).Between(0.1, 3).Level(), 0.001);
    EXPECT_EQ(completed, "");

    driver->Resume();
    // The song had played 0.3 s before the pause, so 0.9 to 1.3 s after resuming is 1.2 to 1.6 s
    // into the clip, within its 600 Hz second. The overlap has 0.3 s left and the song 1.7 s,
    // which fixes the order of completion.
    EXPECT_NEAR(Hear([&] { driver->Wait(2); }).Between(0.9, 1.3).Pitch(), 600, 5);
    EXPECT_EQ(completed, "overlap song");
}

TEST_F(Audio, AButtonClicksUnlessTheInterfaceIsMuted) {
    Launch({});
    driver->Wait(2);
    const auto levelOfTap = [&](const char* button) {
        const auto tap = [&] {
            driver->Tap(button);
            driver->Wait(0.3);
        };
        const double level = Hear(tap).Level();
        // This wait lies outside Hear, so what follows a tap has time to settle before the next
        // measurement.
        driver->Wait(1.5);
        return level;
    };
    EXPECT_GT(levelOfTap("btn_style_change"), 0.005);
    UiRoot::Get()->soundMuted = true;
    EXPECT_LT(levelOfTap("btn_stylepanel_close"), 0.001);
}

TEST_F(Audio, EveryEffectSoundsUnlessThePlayerHasMutedThem) {
    Launch({});
    const auto levelOf = [&](const char* name) {
        // Stops the previous effect, whose tail could otherwise pass for the sound of a silent
        // one.
        AudioManager::Ins()->StopAll();
        AudioManager::Ins()->PlaySound(name);
        return Hear([&] { driver->Wait(0.4); }).Level();
    };
    using namespace Sounds;
    for (const char* name : {kRefill, kMarkPen, kMagnifier, kFrozen, kBroom, kGramophone, kChangeMusic, kTimeOver,
                             kSwitchStyle, kTouchTile, kFlyArrive})
        EXPECT_GT(levelOf(name), 0.005) << name;
    Player().SettingData.AudioMute.Set(true);
    EXPECT_LT(levelOf(kRefill), 0.001);
}

}  // namespace
}  // namespace QuillonApp
