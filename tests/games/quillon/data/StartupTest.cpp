/*
 * Starts the game against a sandboxed server and judges startup by three records: the requests
 * sent, the errors logged and the scene reached. Startup goes through user data, key items, config
 * files and first maps, and the tests break one stage at a time to see where a retry resumes.
 * Later tests leave and relaunch to see what persists, what stays with its own user and what stops
 * running. Taking requests or errors empties the record, so a test drains it just before the step
 * it wants to observe.
 */
#include <filesystem>

#include "framework/storage/SaveDataManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/data/DataTest.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/scene/Scenes.h"

namespace QuillonApp {
namespace {

// Serves both as the prefix that picks config requests out of the record and as the path to
// refuse.
constexpr const char* kConfig = "/quillon/config/";

class Startup : public DataTest {
protected:
    /// The game's own requests, as "GET /path key".
    std::vector<std::string> TakeGameRequests() {
        std::vector<std::string> lines;
        for (const auto& request : Sandbox().TakeRequests()) {
            // User data is matched by its whole path and the game's files by prefix, so platform
            // traffic such as /api/app/event cannot upset the expected order.
            if (request.path != kUserDataPath && !request.path.starts_with("/quillon/")) continue;
            const auto key = request.Find("key");
            // The key tells apart requests that share a path: user data gives "GET
            // /v2/api/game/user/data BaseData", while a config file ends after its path.
            lines.push_back(request.method + " " + request.path + (key ? " " + *key : ""));
        }
        return lines;
    }

    // Waits for the box before reading the errors, and finally drops the requests of the failed
    // attempt. Without that, the first request seen by a following retry could be an old one.
    void ExpectRetryBox(const std::string& error) {
        AwaitVisible("RetryButton");
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(error)));
        Sandbox().TakeRequests();
    }

    /// Lifts the faults, taps the retry box, and gives the first request that this causes.
    std::string Retry() {
        // Faults go before the tap, or the retried step would meet them again. A retry that sends
        // nothing gives an empty string, which fails the caller's comparison instead of reading
        // the front of an empty list.
        Heal();
        driver->Tap("RetryButton");
        driver->Wait(0.2);
        const auto requests = TakeGameRequests();
        return requests.empty() ? "" : requests.front();
    }
};

TEST_F(Startup, ANewPlayerLoadsEverythingInOrderAndEntersTheFirstLevel) {
    Relaunch();
    EXPECT_EQ(driver->Scene(), "Game");
    const auto requests = TakeGameRequests();
    // Stops the test here if the list is short, because taking the first eight of a shorter span
    // is undefined. Requests after those eight are counted but not held to an order.
    ASSERT_GE(requests.size(), 14u);
    EXPECT_THAT(std::span(requests).first(8),
                ElementsAre("GET /v2/api/game/user/data BaseData", "GET /v2/api/game/user/data KeyItems",
                            "GET /quillon/config/style1.json", "GET /quillon/config/style2.json",
                            "GET /quillon/config/style3.json", "GET /quillon/config/style4.json",
                            "GET /quillon/config/volatile.json", "GET /quillon/config/stable.json"));
    for (const int level : {1, 2, 3})
        EXPECT_TRUE(GameMapDownloader::Ins()->GetLevel(StyleType::T_90, level)->IsAllLoad());
    EXPECT_EQ(Player().LevelData.GetLevelState(StyleType::T_00)->LeveState, LevelCompleteState::New);
    EXPECT_EQ(Player().LevelData.GetLevelState(StyleType::T_7080)->LeveState, LevelCompleteState::Lock);
}

TEST_F(Startup, TheLoadingBarShowsHowFarTheGamesOwnDownloadsHaveCome) {
    driver->Start({.game = "Quillon"});
    std::vector<float> shown;
    // The condition doubles as a sampler: while waiting for the scene it records the bar's value
    // whenever the resource-loading text is up, so values shown under another text are left out.
    Await("the first level", [&] {
        const Ref<SceneObject> bar = Scenes::Find("ProgressSlider");
        const auto tips = driver->Find("LoadingTips");
        if (bar && tips && tips->text == "正在加载游戏资源…") shown.push_back(bar->GetComponent<Slider>()->Value());
        return driver->Scene() == "Game";
    });
    // A bar that jumps straight from empty to full fails here, since some sample must lie between
    // 0.1 and 0.9.
    EXPECT_THAT(shown, Contains(AllOf(Gt(0.1F), Lt(0.9F))));
    EXPECT_THAT(shown, Contains(FloatEq(1)));
}

TEST_F(Startup, TheConfigIsDownloadedAgainOnlyForANewVersionOrADamagedFile) {
    // Leaves first and then clears the record, so the count covers the next launch alone. A full
    // download is 6 files: four styles, volatile and stable.
    const auto downloadsOfNextLaunch = [&](int user) {
        LeaveGame();
        Sandbox().TakeRequests();
        Launch({}, {.user = user});
        return TakeRequestPaths(kConfig).size();
    };
    Launch({});
    EXPECT_EQ(driver->Scene(), "Start");
    EXPECT_EQ(downloadsOfNextLaunch(1), 0u);
    EXPECT_EQ(downloadsOfNextLaunch(2), 6u) << "the files are shared, but each user keeps their digests";
    EXPECT_EQ(downloadsOfNextLaunch(1), 0u);
    EXPECT_THAT(TakeErrors(), IsEmpty());

    WithServer([](KilnSandbox::LyricGame& server) { server.configVersion = "next"; });
    EXPECT_EQ(downloadsOfNextLaunch(2), 6u);
    EXPECT_EQ(downloadsOfNextLaunch(2), 0u);

    // One missing file brings back all six downloads, not just its own.
    std::filesystem::remove(SaveDataManager::Instance()->GetTargetFilePath("stylemap3"));
    EXPECT_EQ(downloadsOfNextLaunch(2), 6u);
    TakeErrors();
}

TEST_F(Startup, TheConfigOutlastsARestartOfHostAndSandbox) {
    Launch({});
    LeaveGame();
    RestartHost();
    Relaunch();
    EXPECT_THAT(TakeRequestPaths(kConfig), IsEmpty());
}

TEST_F(Startup, AFailedKeyItemsRequestIsRetriedByItself) {
    // Skipping one lets the BaseData request through and fails the next on the same path,
    // KeyItems. The retry must then start at KeyItems without asking for BaseData again.
    Sandbox().SetFault({.path = kUserDataPath, .kind = FaultKind::Status, .skip = 1});
    driver->Start({.game = "Quillon"});
    ExpectRetryBox("errMsg = 接口");
    EXPECT_EQ(Retry(), "GET /v2/api/game/user/data KeyItems");
    AwaitEntry();
}

TEST_F(Startup, ACachedSetThatCannotBeBoundGoesBackToThePlayersData) {
    Launch({});
    QuilloConfigData cached = *PlayerInfoPrefs::GetQuilloConfigData();
    // Removes one part from the cached set while its version stays current, so the next start
    // takes the cache and fails on reading it, not on downloading.
    cached.StableConfig->Prop.reset();
    PlayerInfoPrefs::SetQuilloConfigData(cached);
    LeaveGame();
    driver->Start({.game = "Quillon"});
    ExpectRetryBox("读取配置文件失败");

    // A new version makes the config download again, so the retry does not depend on the damaged
    // cache.
    WithServer([](KilnSandbox::LyricGame& server) { server.configVersion = "mended"; });
    EXPECT_EQ(Retry(), "GET /v2/api/game/user/data BaseData");
    AwaitEntry();
}

TEST_F(Startup, AGuideLevelWithoutAMapFailsBeforeAnyDownload) {
    // The table lists level 1 alone, so the lookup for level 2 ends in map id -1, and startup
    // stops before requesting a song.
    Serve("/quillon/config/volatile.json",
          R"({"Styles":[{"Id":2}],"Levels":[{"StyleId":2,"LevelNumber":1,"LevelType":1,"MapId":2001}]})");
    driver->Start({.game = "Quillon"});
    AwaitVisible("RetryButton");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("引导关卡地图有误"), HasSubstr("level = 2的mapid = -1")));
    EXPECT_THAT(TakeRequestPaths("/quillon/songs/"), IsEmpty());
}

TEST_F(Startup, EachFailedStepShowsTheRetryBoxAndResumesWhereItShould) {
    Refuse(kUserDataPath);
    driver->Start({.game = "Quillon"});
    ExpectRetryBox("初始化UserData失败, errMsg = 接口");

    // Valid JSON, but an array, so the request succeeds and the failure moves from fetching to
    // reading the data.
    WithServer([](KilnSandbox::LyricGame& server) { server.Store(1, "BaseData", "[1]"); });
    EXPECT_EQ(Retry(), "GET /v2/api/game/user/data BaseData");
    ExpectRetryBox("初始化用户数据失败, userData = [1]");

    WithServer([](KilnSandbox::LyricGame& server) {
        server.Store(1, "BaseData", "");
        // An unclosed brace moves the failure one step on, to parsing the key items.
        server.Store(1, "KeyItems", "{");
    });
    EXPECT_EQ(Retry(), "GET /v2/api/game/user/data BaseData");
    ExpectRetryBox("InitKeyItemsData() { error:");

    WithServer([](KilnSandbox::LyricGame& server) { server.Store(1, "KeyItems", ""); });
    Refuse("/quillon/config/style3");
    // Tapped by hand because Retry() would first lift the fault just set for the next step. The
    // retry resumes at KeyItems, as BaseData was already read.
    driver->Tap("RetryButton");
    driver->Wait(0.2);
    EXPECT_EQ(TakeGameRequests().at(0), "GET /v2/api/game/user/data KeyItems");
    ExpectRetryBox("下载配置文件失败");

    // Healing comes before the new fault, which it would otherwise remove. A failed config
    // download goes back to BaseData, while a config that arrives but cannot be parsed resumes at
    // style1.json.
    Heal();
    Sandbox().SetFault({.path = "/quillon/config/stable", .kind = FaultKind::Corrupt});
    driver->Tap("RetryButton");
    driver->Wait(0.2);
    EXPECT_EQ(TakeGameRequests().at(0), "GET /v2/api/game/user/data BaseData");
    ExpectRetryBox("解析配置文件stable失败");

    Heal();
    Sandbox().SetFault({.path = "/quillon/songs/2002", .kind = FaultKind::Corrupt});
    driver->Tap("RetryButton");
    driver->Wait(0.2);
    EXPECT_EQ(TakeGameRequests().at(0), "GET /quillon/config/style1.json");
    ExpectRetryBox("初始化引导关卡地图失败");

    // With the config in place the retry goes straight to the map files, where either the audio or
    // the song may be requested first.
    EXPECT_THAT(Retry(), AnyOf("GET /quillon/audio/morning.mp3", "GET /quillon/songs/2001.json"));
    AwaitEntry();
    EXPECT_EQ(driver->Scene(), "Game");
}

TEST_F(Startup, AGuideLevelBeyondThePreloadedOnesEntersTheStartPage) {
    // Level 4 lies past the preloaded levels 1 to 3, so the launch ends at the start page with map
    // initialisation still not marked successful.
    Serve("/quillon/config/volatile.json",
          R"({"Styles":[{"Id":2}],"Levels":[{"StyleId":2,"LevelNumber":4,"LevelType":1,"MapId":2004}]})");
    Launch({.level = 4});
    EXPECT_EQ(driver->Scene(), "Start");
    EXPECT_FALSE(GameMapDownloader::Ins()->IsInitSuccess());
}

TEST_F(Startup, AnUnreadableExtraIsLoggedAndEntersNormally) {
    Launch({}, {.extra = KilnHost::Json::array({"postcardId"})});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("extra")));
    EXPECT_EQ(EventBlackboard::Ins()->enterGamePostcardId, 0);
}

TEST_F(Startup, ALevelThatWasClearedButNeverLeftIsAdvanced) {
    UserData data = Testing::PlayerState{.level = 5}.ToUserData();
    // Stored as succeeded at level 5, the state of a player who closed the game before moving on.
    // Startup itself must make that level 6, New.
    data.LevelData.GetLevelState(StyleType::T_90)->LeveState = LevelCompleteState::Succeed;
    StoreOnServer(data);
    Relaunch();
    EXPECT_EQ(CurrentLevel().LevelId, 6);
    EXPECT_EQ(CurrentLevel().LeveState, LevelCompleteState::New);
}

TEST_F(Startup, LeavingDuringDownloadsLeavesNothingRunning) {
    // The first round stops in the config download; the second lets the config through and stops
    // at the audio.
    for (const char* failing : {kConfig, "/quillon/audio/"}) {
        SCOPED_TRACE(failing);
        Heal();
        Refuse(failing);
        driver->Start({.game = "Quillon"});
        Await("a failed download", [&] { return !TakeRequestPaths(failing).empty(); });
        // A failing report keeps being resent, and more than one within 0.3 seconds proves that a
        // retry loop is running when the game is left.
        Sandbox().SetFault({.path = "/v2/api/game/event/report", .kind = FaultKind::Status});
        QuilloHttpHelper::Ins()->PostEnterFirstLevel();
        driver->Wait(0.3);
        EXPECT_GT(TakeRequestPaths("event/report").size(), 1u);

        LeaveGame();
        TakeErrors();
        Sandbox().TakeRequests();
        // Long enough for a surviving retry to show itself. The records were cleared after
        // leaving, so any game request found now was sent by something still alive.
        driver->Wait(5);
        EXPECT_THAT(TakeRequestPaths(), Each(Eq("/api/app/event")));
        EXPECT_FALSE(GameMapDownloader::OnlyGetIns());
        EXPECT_FALSE(QuilloHttpHelper::OnlyGetIns());
    }
}

TEST_F(Startup, ASecondUserSeesNothingOfTheFirst) {
    // The second user has files of their own already, so that a stale cache would be taken for them.
    Launch({}, {.user = 2});
    GameDataHander::Ins()->GetOptionTipsData().AddLookStyle(StyleType::T_00);
    GameDataHander::Ins()->GetTobeUploadLevelData().RemoveAllStageData();
    LeaveGame();

    Launch({.acorns = 77});
    // Refused after the launch, so startup succeeds but the cleared level cannot be uploaded and
    // stays with the first user's pending data.
    Refuse("/v2/api/game/");
    ClearLevel();
    GameDataHander::Ins()->GetPostcardData().AddFailPostcard(101);
    GameDataHander::Ins()->GetOptionTipsData().AddLookStyle(StyleType::T_tiktok);
    LeaveGame();
    TakeErrors();

    Heal();
    Relaunch({.user = 2});
    EXPECT_EQ(Player().BaseData.AcornN, 0);
    EXPECT_THAT(GameDataHander::Ins()->GetTobeUploadLevelData().GetDataList(), IsEmpty());
    EXPECT_FALSE(GameDataHander::Ins()->GetOptionTipsData().IsLookedStyle(StyleType::T_tiktok));
    EXPECT_FALSE(QuilloHttpHelper::Ins()->IsSendPostcardTimerRunning());

    LeaveGame();
    Relaunch();
    // The server refused the game's calls while the level was cleared, so reaching level 5 shows
    // that the first user's own records survived the second user's session.
    EXPECT_EQ(CurrentLevel().LevelId, 5);
    EXPECT_TRUE(QuilloHttpHelper::Ins()->IsSendPostcardTimerRunning());
}

TEST_F(Startup, ADamagedSideRecordIsReportedAndRebuilt) {
    Launch({});
    // Overwrites the record with broken JSON, which the next launch reads. It must log both the
    // rebuild and a report naming the user, and end with no failed postcard.
    SaveDataManager::SetSaveData("PostcardData", "{broken", "postcarddata");
    LeaveGame();
    Relaunch();
    EXPECT_THAT(TakeErrors(),
                IsSupersetOf({HasSubstr("PostcardData 数据已损坏,重新构建..."),
                              HasSubstr(R"("classType":"PostcardData","FileBreak":"True","userId":"1")")}));
    EXPECT_EQ(GameDataHander::Ins()->GetPostcardData().GetNextFailPostcard(), 0);
}

}  // namespace
}  // namespace QuillonApp
