/*
 * Runs whole launches against a simulated phone and a sandbox server. A start command passes
 * through login info, version, manifest and bundles to the game's scene, and a close leads back to
 * GameLobbyScene. The tests follow this through the load states sent to the host (1 when the
 * module is up, 2 for a launch, 3 for a finished return), the scenes entered and the requests
 * made. The Take functions empty what they return, so a call whose result is ignored sets a fresh
 * baseline. Many tests send commands or replies at awkward moments to check that an ended launch
 * cannot disturb the next one.
 */
#include <algorithm>

#include "framework/http/HttpManager.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/QueuedHttpManager.h"
#include "framework/storage/SaveDataManager.h"
#include "gateway/PlexorWebSocketHelper.h"
#include "lobby/LobbyTest.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/launch/LobbyInitialize.h"
#include "lobby/patch/FontFallbackLoader.h"
#include "platform/base/Device.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/text/Fonts.h"
#include "support/Hearing.h"

namespace AssetsLobbyCoreApp {
namespace {

using Launching = LobbyTest;

TEST_F(Launching, AColdLaunchFillsTheBarReachesTheSceneAndComesBack) {
    // The idle rate. It rises to 30 for the game and must be back at 5 after the return.
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 5);
    driver->Start({.game = "TarvoMatch", .user = 7});
    AwaitLoadState(2);
    std::vector<float> bar;
    Await("the game", [&] {
        // The scene is checked before the slider is read, because the bar is of interest only
        // while the lobby scene is up.
        if (!Root()->IsInLobbyScene()) return true;
        bar.push_back(The<Slider>("ProgressSlider")->Value());
        return false;
    });
    EXPECT_TRUE(std::ranges::is_sorted(bar));
    // The samples must include the empty bar, the step at 0.3 and the full bar. Other values may
    // lie between them as long as the bar does not run backwards.
    EXPECT_THAT(bar, IsSupersetOf({FloatEq(0), FloatEq(0.3F), FloatEq(1)}));
    EXPECT_EQ(Lobby()->UserId(), 7);
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 30);
    EXPECT_THAT(PlexorWebSocketHelper::Instance()->Address, EndsWith("/gateway"));
    EXPECT_TRUE(FontFallbackLoader::LoadMainFont());
    EXPECT_THAT(Fonts::Fallbacks(), Not(IsEmpty()));
    EXPECT_THAT(Fonts::DefaultSpriteAsset()->Fallbacks(), SizeIs(1));
    EXPECT_GT(Testing::Hear([&] { driver->Wait(0.5); }).Level(), 0.01) << "the greeting lies in a scrambled bundle";

    driver->Tap("BackButton");
    AwaitLoadState(3);
    EXPECT_THAT(TakeLoadStates(), ElementsAre(1, 2, 3));
    EXPECT_THAT(scenes, ElementsAre("TarvoMatchScene", "GameLobbyScene"));
    EXPECT_EQ(Lobby()->RuntimeGameCode(), EnumGameCode::None);
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 5);
    // The fonts and sprites that the game brought must be unhooked on the way back, so the checks
    // made in the game are repeated here with the opposite result.
    EXPECT_FALSE(FontFallbackLoader::LoadMainFont());
    EXPECT_THAT(Fonts::Fallbacks(), IsEmpty());
    EXPECT_THAT(Fonts::DefaultSpriteAsset()->Fallbacks(), IsEmpty());
}

TEST_F(Launching, LaterLaunchesFetchOnlyWhatChangedAndLeaveNothingBehind) {
    // The pause gives objects that are on their way out time to go before they are counted.
    const auto counters = [&] {
        driver->Wait(1);
        return std::tuple(Counter("sceneObjects"), Counter("nodes"), Counter("textures"));
    };
    EnterGame({.game = "Zambo"});
    SaveDataManager::Instance()->SetSaveData("level", 12);
    LeaveGame();
    // The baseline is taken after the first game, not before it, so that what a first launch sets
    // up for good does not count as a leak.
    const auto afterFirst = counters();
    TakeRequestPaths();

    EnterGame({.game = "Zambo"});
    // The version is unchanged, so all bundles come from the cache.
    EXPECT_THAT(TakeRequestPaths(".bundle"), IsEmpty());
    LeaveGame();

    // The new version differs in one bundle, and only that one may be fetched. The saved level has
    // to survive the update.
    Publish("Zambo", "1.0.1", "second");
    EnterGame({.game = "Zambo"});
    EXPECT_THAT(TakeRequestPaths(".bundle"), ElementsAre(HasSubstr("1.0.1/zambopackage_gameres_changing")));
    EXPECT_EQ(SaveDataManager::Instance()->GetSaveData<int>("level"), 12);
    EXPECT_EQ(Lobby()->GetGameFilesPath(), (folder / "cache/game/Zambo").string());
    LeaveGame();
    EXPECT_EQ(counters(), afterFirst);
}

TEST_F(Launching, EachFailedStepWaitsForTheUserAndThenRepeatsOnlyItself) {
    // The steps are listed in the order in which a launch asks for them, and the loop below
    // depends on that order.
    const std::string files = "/Bundles/Android/QuillonPackage/1.0.0/";
    const std::vector<std::string> steps{kResourcePath, files + "QuillonPackage.version",
                                         files + "QuillonPackage_1.0.0", files + "quillonpackage_gameres_changing"};
    for (const std::string& step : steps) {
        // All four faults are set before the start, so lifting one lets the launch run just as far
        // as the next. The last file arrives damaged instead of being refused, which tests the
        // check of its content.
        Sandbox().SetFault({.path = step, .kind = step == steps.back() ? FaultKind::Corrupt : FaultKind::Status});
    }
    const auto takeFetches = [&] {
        std::vector<std::string> paths = TakeRequestPaths();
        // Event reports are sent alongside a launch and would hide whether a step was really
        // repeated.
        std::erase(paths, "/api/app/event");
        return paths;
    };
    driver->Start({.game = "Quillon"});
    std::vector<std::string> fetched;
    AwaitVisible("RetryButton");
    for (const std::string& step : steps) {
        takeFetches();
        // A fault given with a path alone lifts the one set for that path. Even then nothing may
        // be fetched for 10 seconds, because only the user's tap repeats a step.
        Sandbox().SetFault({.path = step});
        driver->Wait(10);
        EXPECT_THAT(takeFetches(), IsEmpty()) << step;

        driver->Tap("RetryButton");
        Await("the next failure", [&] { return !Root()->IsInLobbyScene() || Scenes::Find("MessageBox"); });
        fetched = takeFetches();
        ASSERT_THAT(fetched, Not(IsEmpty()));
        // The first request after the tap belongs to the failed step, so the steps that had
        // succeeded are not run again.
        EXPECT_THAT(fetched.front(), StartsWith(step));
    }
    EXPECT_THAT(fetched, SizeIs(1)) << "the intact bundles were kept";
    EXPECT_EQ(driver->Scene(), "Initialize");
    // Four steps fail, but only two errors are logged.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("Quillon 拉取游戏登录信息或版本号失败"), HasSubstr("请求资源版本号失败")));
}

TEST_F(Launching, ACloseDuringADownloadGivesWayToTheNextStart) {
    Sandbox().SetFault(
        {.path = std::string(kCardBundles) + "1.0.0/zambopackage", .kind = FaultKind::Delay, .value = 3});
    driver->Start({.game = "Zambo"});
    // Taking the requests until one names the package makes sure that the close falls inside the
    // delayed download.
    Await("the download", [&] { return !TakeRequestPaths("zambopackage").empty(); });
    driver->Close();
    driver->Start({.game = "Quillon"});
    driver->Wait(10);
    EXPECT_THAT(scenes, ElementsAre("GameLobbyScene", "Initialize"));
    // The first launch still gets its own 2 and 3 before the second 2, and its scene is not
    // entered at all.
    EXPECT_THAT(TakeLoadStates(), ElementsAre(1, 2, 3, 2));
    // The return of the closed launch sets the idle rate of 5, which must not land on top of the
    // launch that follows it.
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 30);
}

TEST_F(Launching, RepliesToAnEndedLaunchNeverReachTheNextOne) {
    // A version that the next game does not have, so a late reply applied to the wrong launch
    // would show up in AssetsVersion.
    Publish("Zambo", "7.7.7");
    std::optional<KilnHost::ModuleRequest> heldQuestion;
    // The first round delays the reply with the version by 4 seconds. The second also leaves the
    // phone's admin question open, to be answered by hand.
    for (const bool holdsAdminReply : {false, true}) {
        if (holdsAdminReply)
            driver->Phone().Handle("isRoomAdmin", [&](const auto& request) { heldQuestion = request; });
        // The old launch's reply comes while the next launch still waits for its own.
        Sandbox().SetFault({.path = kResourcePath, .kind = FaultKind::Delay, .value = 4});
        scenes.clear();
        driver->Start({.game = "Zambo"});
        driver->Wait(1);
        LeaveGame();
        driver->Start({.game = "Quillon"});
        AwaitLoadState(2);
        // The late answer says that the user is no administrator, the opposite of what is expected
        // below, so it would be noticed if the running launch took it.
        if (heldQuestion) heldQuestion->Succeed({{"isRoomAdmin", 0}});
        driver->Wait(10);

        EXPECT_THAT(scenes, ElementsAre("GameLobbyScene", "Initialize"));
        EXPECT_EQ(Lobby()->CurGameLoginInfo->AssetsVersion, "1.0.0");
        EXPECT_TRUE(Lobby()->IsRoomAdmin);
        // In the second round the first launch is stuck at the admin question and does not get as
        // far as its version request, so there is one request instead of two.
        EXPECT_THAT(TakeRequestPaths(kResourcePath), SizeIs(holdsAdminReply ? 1 : 2));
        LeaveGame();
    }
}

TEST_F(Launching, CommandsThatWaitForTheCacheFolderLeaveOnlyTheLastStart) {
    std::optional<KilnHost::ModuleRequest> question;
    host->RestartModule();
    // The question about the cache folder is kept and not answered, which holds up all the
    // commands that follow.
    driver->Phone().Handle("getCacheDir", [&](const auto& request) { question = request; });
    driver->Wait(1);
    TakeLoadStates();
    driver->Start({.game = "Zambo"});
    driver->Close();
    driver->Start({.game = "TarvoMatch"});
    driver->Wait(10);
    // Even after 10 seconds nothing has begun, because a launch needs the folder for its files.
    EXPECT_THAT(TakeLoadStates(), IsEmpty());

    // A refusal also ends the wait, and the persistent folder is used instead. Of start, close and
    // start, only the last start runs, so a single 2 is sent.
    question.value().Fail("no folder");
    AwaitScene("TarvoMatchScene");
    EXPECT_THAT(TakeLoadStates(), ElementsAre(2));
    EXPECT_THAT(Lobby()->GetGameFilesPath(), StartsWith(Runtime::Options().persistentFolder.string()));
    // The host may send the path with escaped slashes. The backslashes are dropped when the game's
    // path is built.
    Lobby()->CacheDirPath = R"(\/data\/cache)";
    EXPECT_EQ(Lobby()->GetGameFilesPath(), "/data/cache/game/TarvoMatch");
}

TEST_F(Launching, TheQueueDropsWhatDoesNotFitTheState) {
    // With no game running there is nothing to close, so this close must not add a load state.
    PushClose("");
    EnterGame({.game = "Zambo"});
    // The host itself would close the game first.
    PushStart(R"({"name":"Quillon","languageSettings":0,"environment":"TEST","token":")" +
              driver->Phone().Server().Token() + R"("})");
    // Zambo is running, so a close that names another known game is ignored. A name that no game
    // has, as used further down, does close the running one.
    PushClose("quillon");
    driver->Wait(6);
    EXPECT_EQ(Root()->State(), State::EnterGameFinish);
    EXPECT_EQ(Lobby()->RuntimeGameCode(), EnumGameCode::Zambo);

    // Any number of callers make one return.
    PushClose("no such game");
    Await("the close", [] { return Root()->State() == State::ExitingGame; });
    Lobby()->ReturnLobbyScene();
    Lobby()->ReturnLobbyScene();
    driver->Wait(7);
    // One close and two direct calls for the return add up to a single 3.
    EXPECT_THAT(TakeLoadStates(), ElementsAre(1, 2, 3));

    // A close right behind a start ends that launch.
    driver->Start({.game = "Quillon"});
    // A close may name the game by its number; 10002 is Quillon.
    PushClose("10002");
    driver->Wait(7);
    EXPECT_THAT(TakeLoadStates(), ElementsAre(2, 3));
    // The second return loads the lobby scene again, although the launch it ended had not reached
    // a game scene.
    EXPECT_THAT(scenes, ElementsAre("ZamboScene", "GameLobbyScene", "GameLobbyScene"));
}

TEST_F(Launching, AnotherUsersStartThatArrivesDuringTheReturnWaitsForLoadStateThree) {
    EnterGame({.game = "Zambo", .user = 2});
    TakeLoadStates();
    driver->Close();
    // Pushed straight to the module, so the start arrives while the return is still under way.
    PushStart(R"({"name":"Quillon","languageSettings":0,"environment":"TEST","token":")" + Sandbox().TokenFor(3) +
              R"("})");
    std::vector<int> users;
    Await("the second user's launch", [&] {
        // Each pass notes the current user, so the whole change from 2 through 0 to 3 can be
        // checked afterwards.
        users.push_back(Lobby()->UserId());
        return users.back() == 3;
    });
    const auto returned = std::ranges::find(users, 0);
    EXPECT_NE(returned, users.end()) << "the identity is forgotten in between";
    EXPECT_TRUE(std::all_of(users.begin(), returned, [](int user) { return user == 2; }));
    // The last sample is the 3 that ended the wait, so it is left out of the run of zeros.
    EXPECT_TRUE(std::all_of(returned, users.end() - 1, [](int user) { return user == 0; }));
    // The 3 for the old game must come before the 2 for the new one, or the host would take the
    // return for the end of the new launch.
    EXPECT_THAT(TakeLoadStates(), ElementsAre(3, 2));
}

TEST_F(Launching, ALaunchThatWaitedForAnInstantReturnKeepsItsFrameRateAndItsNetwork) {
    EnterGame({.game = "Zambo"});
    // Zero is for the instant return that this test is about. The value is 0.6 again once the next
    // game is up.
    Root()->GCLastTime = 0;
    driver->Close();
    driver->Start({.game = "TarvoMatch"});
    AwaitScene("TarvoMatchScene");
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 30);
    EXPECT_EQ(Root()->GCLastTime, 0.6F);
    EXPECT_EQ(Lobby()->GetGameInfoConfigBefore()->EnumGameCode, EnumGameCode::Zambo);
}

TEST_F(Launching, ACloseThatNoOneHearsReturnsAfterFiveSecondsInAnyScene) {
    // This build of the game does not listen for the close, so the lobby has to bring the return
    // about by itself.
    Publish("Zambo", "2.0.0", "", /*listens=*/false);
    EnterGame({.game = "Zambo"});
    for (const char* scene : {"ZamboScene", "GameLobbyScene"}) {
        driver->Close();
        // Just short of the five seconds the lobby is still exiting and the scene is unchanged.
        driver->Wait(4.5);
        EXPECT_EQ(Root()->State(), State::ExitingGame);
        EXPECT_EQ(driver->Scene(), scene);
        AwaitLoadState(3, 3);

        // The start node stops listening a moment before a game's scene is loaded.
        ITreeNodeExtend::FindNode<LobbyInitialize>()->Dispose(false);
        // The second round has no real game. The state and the identity are set by hand, so that
        // the close finds a game running while the scene is still GameLobbyScene.
        Root()->EnterGameFinish();
        Lobby()->CurBridgeInfo = DB_BridgeInfo{.EnumGameCode = EnumGameCode::Zambo};
    }
}

TEST_F(Launching, AGameWithoutARowIsBackedOutOfAndForgotten) {
    driver->Start({.game = "Vorpen"});
    driver->Wait(4);
    // The launch is still pending after 4 seconds and is back at Init after 6, so the way back
    // takes its time here too.
    EXPECT_EQ(Root()->State(), State::EnteringGame);
    driver->Wait(2);
    EXPECT_EQ(Root()->State(), State::Init);
    // Cleared so that the answer found below can only be the one to the question that follows.
    host->TakeCalls();
    driver->Phone().Push("getCurrentGame", Json::object());
    driver->Wait(0.5);
    EXPECT_THAT(host->TakeCalls(), Contains(Field(&KilnHost::ModuleCall::text, HasSubstr("Tm9uZQ"))))
        << "\"None\" in Base64";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("没有找到对应的游戏类型")));
}

TEST_F(Launching, AGoodStartRunsAfterBadOnesAndTheTokenIsWrittenNowhere) {
    // Info lines are let through as well, since a search for the token proves little if most lines
    // are filtered out.
    Log::SetFilter(LogLevel::Info);
    const std::string token = Sandbox().TokenFor(1);
    // The text breaks off right after the token, so an error message that quoted its input would
    // give the token away. The second bad start fails because of its lower-case name.
    PushStart(R"({"name":"Zambo","token":")" + token);
    driver->Wait(1);
    PushStart(R"({"name":"zambo","languageSettings":0,"environment":"TEST","token":")" + token + "\"}");
    driver->Wait(5);
    EnterGame({.game = "TarvoMatch"});
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(2), Each(StartsWith("Parse AppBridge GetGameInfo Fail "))));
    LeaveGame();
    driver->Wait(2);

    const std::vector<std::string> lines = TakeLog();
    EXPECT_THAT(lines, Contains(HasSubstr("gameInfoJson:{\"name\":\"TarvoMatch\"")));
    EXPECT_THAT(lines, Each(Not(HasSubstr(token))));
    const auto requests = Sandbox().TakeRequests();
    EXPECT_THAT(requests,
                Contains(Field(&KilnSandbox::Request::body, HasSubstr("GameState Change:Init -- EnteringGame"))));
    EXPECT_THAT(requests, Each(Field(&KilnSandbox::Request::body, Not(HasSubstr(token)))));
    // The module is restarted before the files are searched, so that anything it writes on its way
    // down is covered too.
    host->RestartModule();
    for (const Path& file : Files::List(folder.Get(), true)) {
        EXPECT_EQ(Files::TryRead(file).value_or("").find(token), std::string::npos) << file;
    }
}

TEST_F(Launching, TheEnvironmentThatTheHostNamesSetsTheReleaseFlagOfEveryHttpClient) {
    using namespace KavriFramework;
    // The three clients keep separate flags, and one that was left behind would treat the same
    // server differently from the others.
    const auto flags = [] {
        return std::tuple(HttpManager::Instance()->IsRelease, HttpTaskManager::Instance()->IsRelease,
                          QueuedHttpManager::Instance()->isVerifyCertificate);
    };
    EnterGame({.game = "TarvoMatch"});
    EXPECT_THAT(flags(), FieldsAre(false, false, false)) << "the host names TEST";
    LeaveGame();

    PushStart(R"({"name":"TarvoMatch","languageSettings":0,"environment":"Release","token":")" + Sandbox().TokenFor(1) +
              "\"}");
    Await("the identity", [] { return Lobby()->CurBridgeInfo.has_value(); });
    EXPECT_EQ(Lobby()->CurBridgeInfo->AppEnvType, KavriEnvType::Release);
    EXPECT_THAT(flags(), FieldsAre(true, true, true));
}

TEST_F(Launching, AModuleDestroyedAtAnyStageOfALaunchStartsAfresh) {
    // The times spread the restart over different stages of one launch.
    for (const double seconds : {0.3, 0.8, 1.5, 4.0}) {
        driver->Start({.game = "TarvoMatch"});
        driver->Wait(seconds);
        // The states sent so far are thrown away, so the single 1 below comes from the restarted
        // module and a leftover 2 or 3 would be noticed.
        TakeLoadStates();
        host->RestartModule();
        driver->Wait(0.5);
        EXPECT_THAT(TakeLoadStates(), ElementsAre(1));
    }
    // A full launch at the end shows that the restarts left the lobby usable.
    EnterGame({.game = "TarvoMatch"});
}

TEST_F(Launching, OverrideFilesActOnOneStartOnly) {
    const Path overrides = Runtime::Options().persistentFolder / "kiln/hotUpdate";
    // Of the three entries for 10004, the first is switched off and the second has no version, so
    // the third supplies 1.0.0. The entry for game 1 does not apply.
    Files::Write(overrides / "RuntimeConfigJson.txt", R"({"PlayMode":2,"IsBridge":true,"IsAutoConnectAutoTest":true,
        "IsLocalAssetsUrl":true,"GameAssetsVersionList":[
            {"GameCode":10004,"AssetsVersion":"9","IsUseThisVersion":false},{"GameCode":10004,"AssetsVersion":""},
            {"GameCode":10004,"AssetsVersion":"1.0.0"},{"GameCode":1,"AssetsVersion":"1.0.0"}]})");
    // The first row belongs to another device. The second carries this device's name and turns the
    // start of Quillon below into one of Zambo.
    Files::Write(overrides / "DeviceAssemblyDataJson.txt",
                 Json{{{"DeviceName", "another"}, {"GameCodeName", "Orvik"}},
                      {{"DeviceName", Device::Name()}, {"GameCodeName", "Zambo"}}}
                     .dump());
    host->RestartModule();
    driver->Wait(1);
    EnterGame({.game = "Quillon"});
    EXPECT_EQ(driver->Scene(), "ZamboScene");
    EXPECT_THAT(TakeRequestPaths(kResourcePath), IsEmpty()) << "a pinned version needs no request";
    EXPECT_THAT(AssetsLobbyDefines::KavriUrl::AssetPackageAddress(), StartsWith("http://"));
    // The folder is gone after the start has used it, which is what limits the overrides to one
    // start.
    EXPECT_FALSE(Files::FolderExists(overrides));

    kiln_deliver(host->Module(), Lobby()->Name().c_str(), "Inspect", "");
    driver->Wait(0.1);
    EXPECT_THAT(host->TakeCalls(), Contains(FieldsAre("inspection", HasSubstr("Game/Back"))));

    // A file that cannot be parsed must not block the launch: the game that was asked for starts,
    // and the folder is still removed.
    Files::Write(overrides / "RuntimeConfigJson.txt", "{broken");
    host->RestartModule();
    driver->Wait(1);
    EnterGame({.game = "Quillon"});
    EXPECT_EQ(driver->Scene(), "Initialize");
    EXPECT_FALSE(Files::FolderExists(overrides));
}

TEST(StartText, EveryMemberButTheExtraIsRequiredAndChecked) {
    // The name is given as a number, the environment in lower case and the token without Base64
    // padding, and all three are accepted. The token decodes to "42,x", from which the user id 42
    // is read.
    const Json good = {{"name", 10002},
                       {"languageSettings", 3},
                       {"environment", "new_test"},
                       {"token", "NDIseA"},
                       {"extra", {{"id", 5}}}};
    EXPECT_THAT(ParseStartText(good.dump()), FieldsAre(42, "NDIseA", EnumLanguage::ZH_HK, EnumGameCode::Quillon,
                                                       KavriEnvType::NEW_TEST, R"({"id":5})"));
    for (const char* change :
         {R"({"name":null})", R"({"name":"Unknown"})", R"({"languageSettings":"x"})", R"({"environment":null})",
          R"({"token":"eCw0Mg"})", R"({"token":"*"})", R"({"token":""})"}) {
        Json bad = good;
        // In a merge patch null removes the member, so the null cases test a missing name and
        // environment. The token "eCw0Mg" decodes to "x,42" and has no number in front, while "*"
        // is not Base64 at all.
        bad.merge_patch(Json::parse(change));
        EXPECT_ANY_THROW(ParseStartText(bad.dump())) << change;
    }
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
