/*
 * Carries a launch from the host's start text to initialized resources or a built-in scene, and
 * commits it or backs out. EnterGame parses the text and RequestVersions stores the identity; a
 * game with a built-in scene then loads at once, while others ask for their versions and patch the
 * lobby's package, then the game's. Early returns leave the state at EnteringGame, and
 * ChangeToBeforeState, which EnterGame's timer calls, takes it from there. EnterGameFinish and a
 * back-out in the lobby scene run the command queue again, since commands wait during a launch.
 */
#include <fmt/format.h>

#include "framework/analytics/EventReportManager.h"
#include "framework/analytics/EventTrackingManager.h"
#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/language/LanguageManager.h"
#include "framework/resources/AssetPackageManager.h"
#include "framework/resources/SceneManager.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/storage/SaveDataManager.h"
#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "lobby/config/AppQualitySettings.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/debug/LoginDebugCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/LobbyInitialize.h"
#include "lobby/patch/FontFallbackLoader.h"
#include "lobby/patch/LoadingPage.h"
#include "lobby/patch/LobbyTaskRunner.h"
#include "lobby/patch/PatchOperation.h"
#include "platform/base/Device.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Strings.h"
#include "platform/net/Url.h"

namespace AssetsLobbyCoreApp {
namespace {

using namespace AssetsLobbyDefines;

constexpr int kGameFrameRate = 30;
constexpr int kLoadStateEntered = 2;

// Reads everything from the lobby, so SetBridgeInfo has to have run, or the events would carry the
// previous launch's game, user and environment.
void PointAnalyticsAt(const LobbyAppManager& lobby) {
    const std::string game = EnumName(lobby.RuntimeGameCode());
    const std::string environment = EnumName(lobby.AppEnvType());
    const std::string endpoint = KavriEnv::GetEventTrackApiHost(lobby.AppEnvType());
    EventTrackingManager::Instance()->SetEventTrackingInfo(game, endpoint, environment, lobby.UserId(),
                                                           lobby.CodeVersion);
    EventReportManager::Instance()
        ->SetAppName(game)
        .SetUserId(lobby.UserId())
        .SetEnvironment(environment)
        .SetResVersion(lobby.ResVersion)
        .SetCodeVersion(lobby.CodeVersion)
        .SetIsBridge(lobby.IsBridge)
        .SetLogServerUrl(endpoint)
        .SetSaveCacheRootPath(lobby.CacheDirPath);
}

void PrepareFor(EnumGameCode game) {
    if (game == EnumGameCode::Quillon) {
        AppBridge::Instance()->UpdateStatusBarText(true);
        AppBridge::Instance()->IosAudioActivity();
    } else if (game == EnumGameCode::Zambo) {
        // Runs after RequestVersions has set the host's language and so replaces it: a Zambo
        // launch with ZH_CN ends up in ZH_TW.
        LanguageManager::Instance()->SetCurrentSystemLanguage(EnumLanguage::ZH_TW);
        AppQualitySettings::SetRenderScale(1);
    }
}

void OpenSaveFiles(const LobbyAppManager& lobby) {
    const std::string folder = lobby.GetGameFilesPath();
    DebugManager::Log("gameFilePath:" + folder);
    SaveDataManager::Instance()->SetSaveDataConfig(folder, /*isEncrypt=*/false, /*isMd5Verify=*/true,
                                                   std::to_string(lobby.UserId()), "playerprefs", "SaveData", "sav");
}

}  // namespace

void GameManager::ArmWatchdog(const char* key, Seconds limit, Action bark) {
    // A timer left under this key by an earlier launch is removed first, so that it cannot cut the
    // new launch short.
    TimerManager::UnRegister(key);
    TimerManager::Register(key, limit, std::move(bark), true);
}

void GameManager::EnterGame(const std::string& text) {
    SetState(EGameState::EnteringGame);
    Device::KeepHeapTopForDrawing(true);
    LogNodes();
    // Armed before the parsing, so a start text that cannot be read, which returns below, is still
    // backed out when the five seconds are over.
    ArmWatchdog(TIMER_ENTER_GAME, ENTER_GAME_TIME_LIMIT, {this, &GameManager::ChangeToBeforeState});
    DebugManager::LogOrgange("gameInfoJson:" + RedactStartText(text));

    DB_BridgeInfo info;
    if (!DebugManager::Guarded("Parse AppBridge GetGameInfo Fail ", [&] { info = ParseStartText(text); })) return;
    RequestVersions(std::move(info));
}

void GameManager::OverrideGameCodeByHotUpdate(DB_BridgeInfo& info) const {
    const auto forced = ParseGameCode(overrideGameCode);
    if (!forced) return;
    info.EnumGameCode = *forced;
    DebugManager::LogRed(fmt::format("对当前设备 {} 进行了强制指定进入的游戏 {}", Device::Model(), EnumName(*forced)));
}

void GameManager::RequestVersions(DB_BridgeInfo info) {
    // Comes before SetBridgeInfo, so the forced game is the one stored, reported and looked up.
    OverrideGameCodeByHotUpdate(info);
    FrameLoop::SetTargetFrameRate(kGameFrameRate);
    LobbyAppManager& lobby = *LobbyAppManager::Instance();
    lobby.SetBridgeInfo(info);
    LanguageManager::Instance()->SetCurrentSystemLanguage(info.EnumLanguage);
    PointAnalyticsAt(lobby);

    const EGameAssetInfo* game = lobby.GetGameInfoConfig();
    if (!game) return;
    if (game->IsBuildInScene) {
        LoginDebugCanvas::Close();
        return InitBuildInScene(*game);
    }
    PrepareFor(info.EnumGameCode);
    LoadingPage::Instance()->OpenPage();
    LoginDebugCanvas::Close();
    LoadingPage::Instance()->RequestRemoteAssetsVersion(
        {lobby.LaunchScope(), [this](const auto& answer) { OnRemoteAssetsVersionResponse(answer); }});
}

void GameManager::InitBuildInScene(const EGameAssetInfo& game) {
    DisposeStartNode();
    GetSceneManager()->LoadScene(game.MainSceneName, EnumSceneLoadType::Kiln);
}

void GameManager::DisposeStartNode() {
    // Both launch paths come here; a start node that is already gone is simply not found.
    if (const auto start = ITreeNodeExtend::FindDirectChild<LobbyInitialize>(this)) start->Dispose(false);
}

void GameManager::OnRemoteAssetsVersionResponse(const std::optional<DB_GameLoginInfo>& info) {
    LobbyAppManager& lobby = *LobbyAppManager::Instance();
    if (!info) {
        CenterInfoMsgCanvas::Open("拉取遊戲登錄信息或版本号失败.." + EnumName(lobby.RuntimeGameCode()));
        return DebugManager::LogError("拉取游戏登录信息或版本号失败..");
    }
    DebugManager::LogOrgange(info->ToString());
    // Has to be set before the routine starts, because InitAssetPackages reads it with value(),
    // which throws when it is empty.
    lobby.CurGameLoginInfo = info;
    StartRoutine(InitAssetPackages());
    LoginDebugCanvas::Close();
}

Task<> GameManager::InitAssetPackages() {
    LobbyTaskRunner::Instance().Behaviour = this;
    AssetPackageManager::Destroy();
    AssetPackageManager::Initialize(true);

    const Ref<LobbyAppManager> lobby = LobbyAppManager::Instance();
    OpenSaveFiles(*lobby);
    const EGameAssetInfo* lobbyRow = lobby->GetLobbyInfoConfig();
    if (!lobbyRow) {
        DebugManager::LogError("错误：大厅配置文件为空");
        co_return;
    }
    // The package name and the versions are copied before the first wait, so later changes to the
    // lobby's data cannot alter them while patching runs.
    const std::string gamePackage = lobby->GetGameInfoConfig()->AssetPackageName;
    const DB_GameLoginInfo versions = lobby->CurGameLoginInfo.value();
    DebugManager::LogOrgange("AssetPackageAddress:" + LoggedAddress(KavriUrl::AssetPackageAddress()));
    DebugManager::LogOrgange("LobbyVersion:" + Kiln::Strings::Excerpt(versions.LobbyVersion));

    DownloadCount = 0;
    const std::string lobbyFolder = lobby->GetGameFilesRootPath() + EnumName(EnumGameCode::AssetsLobbyCore);
    // The lobby's package is finished before the game's begins, and a failure of either ends the
    // routine before the default package, the fonts and the event.
    if (!co_await PatchPackage(lobbyRow->AssetPackageName, versions.LobbyVersion, lobbyFolder)) co_return;
    DownloadCount = 1;
    if (!co_await PatchPackage(gamePackage, versions.AssetsVersion, "")) co_return;

    AssetPackageManager::SetDefaultPackage(gamePackage, false);
    DisposeStartNode();
    co_await FontFallbackLoader::LoadAndSetGlobalFallbackFonts();
    co_await FontFallbackLoader::LoadAndSetDefaultSpriteAsset();
    // Sent last, so listeners run after the default package is set and the font steps are done.
    SceneEventDefine::ResourcesInitializedEvent::SendEventMessage();
}

Task<bool> GameManager::PatchPackage(std::string packageName, std::string version, std::string sandboxFolder) {
    const auto patch =
        std::make_shared<PatchOperation>(packageName, PatchOperation::kBuiltinBuildPipeline, config.PlayMode,
                                         KavriUrl::AssetPackageAddress(), version, sandboxFolder);
    AssetPackageManager::StartOperation(patch);
    co_await patch;
    co_return patch->Succeeded();
}

void GameManager::EnterGameFinish() {
    // The state changes first, so that a close which arrived during loading runs as a close in a
    // game when the queue is handled below.
    SetState(EGameState::EnterGameFinish);
    AppBridge::Instance()->LoadFinish(kLoadStateEntered);
    TimerManager::UnRegister(TIMER_ENTER_GAME);
    HandleAppCallKilnMsgQueue();
}

void GameManager::ChangeToBeforeState() {
    // A timer that fires after the launch was committed finds another state and does nothing.
    if (state != EGameState::EnteringGame) return;
    if (!IsInLobbyScene()) return LobbyAppManager::Instance()->ReturnLobbyScene();
    // Comes before the queue runs, since that may begin the next launch at once, and EndLaunch
    // would then hit the new one.
    LobbyAppManager::Instance()->EndLaunch();
    // After EnterGame from the queue, stateBefore is Init or ExitGameFinish, both idle, so a
    // waiting start can run. SetState takes its argument by value, which matters because it
    // overwrites stateBefore with EnteringGame.
    SetState(stateBefore);
    HandleAppCallKilnMsgQueue();
}

}  // namespace AssetsLobbyCoreApp
