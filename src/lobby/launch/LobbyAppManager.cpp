/*
 * Holds the identity of the current launch and leads the return from a game to the lobby.
 * SetBridgeInfo begins a launch and EndLaunch clears it, while BeforeBridgeInfo remembers the game
 * that was left. ReturnLobbyScene tears the game down at once, then a routine unloads assets and
 * waits for the lobby's start node, the cover closes, and OnReturnLobbySceneFinish ends the
 * return. The isReturnLobby flag spans this whole path, so returns cannot overlap.
 */
#include "lobby/launch/LobbyAppManager.h"

#include <fmt/format.h>

#include "framework/extensions/BuildPath.h"
#include "framework/extensions/DebugManager.h"
#include "framework/http/HttpManager.h"
#include "framework/http/HttpTaskManager.h"
#include "framework/http/QueuedHttpManager.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/server/KavriHttp.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/config/ConfigTableManager.h"
#include "lobby/debug/UiTestAgent.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/LobbyInitialize.h"
#include "platform/base/Device.h"
#include "platform/engine/text/GlyphAtlas.h"

namespace AssetsLobbyCoreApp {
namespace {

// A cover time below this counts as none, which avoids comparing a float with exact zero.
constexpr float kShortestCoverTime = 0.000001F;

const EGameAssetInfo* RowOf(EnumGameCode game, std::string_view errorLine) {
    const auto& table = ConfigTableManager::Instance()->EGameAssetInfoTable();
    const auto found = table.find(static_cast<int>(game));
    if (found != table.end()) return &found->second;
    DebugManager::LogError(errorLine);
    return nullptr;
}

// Polled by the return: false while the start node is absent as well as while it has yet to run.
bool HasStartNodeRun() {
    const auto start = ITreeNodeExtend::FindDirectChild<LobbyInitialize>(GameManager::Instance());
    return start && start->HasRun();
}

}  // namespace

Ref<LobbyAppManager> LobbyAppManager::Instance() {
    return ITreeNodeExtend::FindDirectChild<LobbyAppManager>(TreeNodeRoot::Instance());
}

const DB_BridgeInfo& LobbyAppManager::Identity() const {
    // Callers receive references into the result, such as the user token, so the fallback must be
    // static; a local one would dangle.
    static const DB_BridgeInfo nobody;
    return CurBridgeInfo ? *CurBridgeInfo : nobody;
}

void LobbyAppManager::SetBridgeInfo(const DB_BridgeInfo& info) {
    // After a finished return there is no current identity, and the one that ClearAndLoadScene
    // saved must not be overwritten with nothing.
    if (CurBridgeInfo) BeforeBridgeInfo = CurBridgeInfo;
    CurBridgeInfo = info;
    launch.Renew();

    const bool isRelease = info.AppEnvType == KavriEnv::KavriEnvType::Release;
    GetHttpManager()->InitSelf();  // A launch that waited for the return may begin before the restart timer has fired.
    GetHttpManager()->IsRelease = isRelease;
    GetHttpTaskManager()->IsRelease = isRelease;
    QueuedHttpManager::Instance()->isVerifyCertificate = isRelease;
    if (const EGameAssetInfo* game = ConfigTableManager::Instance()->FindGame(info.EnumGameCode)) {
        ResVersion = game->ResVersion;
        CodeVersion = game->CodeVersion;
    }
    GetKavriHttp()->InitData(IsBridge, info.UserToken, info.AppEnvType);
}

void LobbyAppManager::EndLaunch() {
    // The scope ends first, so replies bound to it can no longer arrive once the identity below is
    // gone. BeforeBridgeInfo is left alone, because the unload still reads it.
    launch.End();
    RuntimeAssetsVersion.reset();
    CurBridgeInfo.reset();
    CurGameLoginInfo.reset();
}

const EGameAssetInfo* LobbyAppManager::GetGameInfoConfig() const {
    if (CurBridgeInfo) return RowOf(CurBridgeInfo->EnumGameCode, "没有找到对应的游戏类型");
    DebugManager::LogError("DB_BridgeInfo is null!");
    return nullptr;
}

const EGameAssetInfo* LobbyAppManager::GetGameInfoConfigBefore() const {
    return BeforeBridgeInfo ? RowOf(BeforeBridgeInfo->EnumGameCode, "BeforeBridgeInfo没有找到对应的游戏类型") : nullptr;
}

const EGameAssetInfo* LobbyAppManager::GetLobbyInfoConfig() const {
    return RowOf(EnumGameCode::AssetsLobbyCore, "没有找到大厅资源配置信息");
}

bool LobbyAppManager::IsAndroidDeepGCBefore() const {
    const EGameAssetInfo* game = GetGameInfoConfigBefore();
    // With no previous game, or none in the table, the unload makes do with a single heap trim.
    if (!game) return false;
    DebugManager::Log(
        fmt::format("{} IsAndroidDeepGC:{}", EnumName(game->EnumGameCode), ToLogText(game->IsAndroidDeepGC)));
    return game->IsAndroidDeepGC;
}

std::optional<DB_GameAssetsVersion> LobbyAppManager::GetLobbyAssetsVersion() const {
    return GameManager::Instance()->Config().PinnedVersion(EnumGameCode::AssetsLobbyCore);
}

void LobbyAppManager::SetGameAssetsVersion(const DB_GameLoginInfo& info) {
    RuntimeAssetsVersion = {.GameCode = info.GameCode, .AssetsVersion = info.AssetsVersion};
    if (info.AssetsVersion.empty()) DebugManager::LogError("Error:AssetsVersion is null...");
}

void LobbyAppManager::AutoInitAutoTestSdk() {
    Host().GetOrAddComponent<UiTestAgent>();
}

std::string LobbyAppManager::GamesFolder(const std::string& below, const std::string& logPrefix) const {
    if (!CurBridgeInfo) {
        DebugManager::LogError("GetSubGameFilesPath DB_BridgeInfo is null!");
        return {};
    }
    // Without a cache folder from the host, the build's own resource folder is used. Otherwise
    // each escaped slash is turned into a plain one: \/data\/cache with "Zambo" below it gives
    // /data/cache/game/Zambo.
    const std::string folder = CacheDirPath.empty() ? BuildPath::ResourceCustomFolder("game/" + below)
                                                    : Strings::ReplaceAll(CacheDirPath, "\\/", "/") + "/game/" + below;
    DebugManager::LogYellow(logPrefix + folder);
    return folder;
}

std::string LobbyAppManager::GetGameFilesPath() const {
    return GamesFolder(EnumName(RuntimeGameCode()), "■GameFilesPath:");
}

std::string LobbyAppManager::GetGameFilesRootPath() const {
    return GamesFolder("", "■GameFilesRootPath:");
}

void LobbyAppManager::ReturnLobbyScene() {
    // The exchange sets the flag and yields its old value, so the first call goes on and later
    // ones leave until the return has finished.
    if (std::exchange(isReturnLobby, true)) return;
    DebugManager::LogRed("ReturnLobby Start...");
    ClearAndLoadScene();
}

void LobbyAppManager::ClearAndLoadScene() {
    // The identity is saved before EndLaunch resets it, and the launch ends before Dispose, so its
    // replies cannot reach nodes that are being torn down.
    BeforeBridgeInfo = CurBridgeInfo;
    EndLaunch();
    Device::KeepHeapTopForDrawing(false);
    GameManager::Instance()->Dispose(false);
    GetFrameTaskRunner()->StartRoutine(UnloadAndAwaitLobby());
}

/// The new start node lowers the frame rate when it runs, which must not happen after a waiting launch has raised it.
Task<> LobbyAppManager::UnloadAndAwaitLobby() {
    GlyphAtlas::Shrink();
    // The unload is awaited before the start node is checked, so the cover stays up until both are
    // done.
    co_await GameManager::Instance()->UnloadUnusedAssets();
    co_await WaitUntil(&HasStartNodeRun);
    OnUnloadUnusedAssetsFinish();
}

void LobbyAppManager::OnUnloadUnusedAssetsFinish() {
    const float coverTime = GameManager::Instance()->GCLastTime;
    DebugManager::Log(fmt::format("lastGCTime:{}", coverTime));
    const Action uncover{this, [this] { GameCloseCanvas::Close({this, &LobbyAppManager::OnReturnLobbySceneFinish}); }};
    // A GCLastTime of 0 removes the cover at once, while 0.5 keeps it for another half second.
    // Either way the finish step runs from the canvas's close callback.
    if (coverTime < kShortestCoverTime) {
        uncover();
    } else {
        TimerManager::Register("OnReturnLobbySceneFinish", coverTime, uncover, true);
    }
}

void LobbyAppManager::OnReturnLobbySceneFinish() {
    DebugManager::LogRed("ReturnLobby Finish...");
    DebugManager::Guarded("ExitGameFinish() error:", [] { GameManager::Instance()->ExitGameFinish(); });
    // Lowered only after ExitGameFinish, so a return asked for during that call is still ignored.
    // Were it left set, no later game could be left.
    isReturnLobby = false;
}

}  // namespace AssetsLobbyCoreApp
