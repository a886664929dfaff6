/*
 * Queues the host's start and close commands and runs them one at a time, as the launch state
 * allows. Init picks the run settings; Ready applies them to LobbyAppManager and, with a host,
 * binds the bridge's callbacks. The start and close callbacks append to one queue and call
 * HandleAppCallKilnMsgQueue, which acts only when idle or in a game and otherwise leaves the
 * commands waiting. Code that ends a transition has to change the state first and then call the
 * handler, or waiting commands stay until something else calls it.
 */
#include "lobby/launch/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/analytics/EventReportManager.h"
#include "framework/analytics/EventTrackingManager.h"
#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/resources/SceneManager.h"
#include "lobby/launch/HotUpdate.h"
#include "lobby/launch/ReportedLog.h"
#include "platform/base/PerModule.h"
#include "platform/base/Strings.h"
#include "platform/engine/scene/Scenes.h"

namespace AssetsLobbyCoreApp {
namespace {

PerModule<Ref<GameManager>> instance;

/// Whether a close command is meant for a game that is not running, which is logged.
bool NamesAnotherGame(const std::string& name) {
    // A name that parses to no game counts as meant for the running one, so the close goes ahead.
    // With Zambo running, a close for Quillon is ignored, while one for Zambo is accepted in any
    // letter case.
    const auto named = ParseGameCode(name, LetterCase::Any);
    const EnumGameCode current = LobbyAppManager::Instance()->RuntimeGameCode();
    if (!named || *named == current) return false;
    DebugManager::Log(fmt::format("关闭游戏{}不是当前游戏{}，忽略！", EnumName(*named), EnumName(current)));
    return true;
}

}  // namespace

Ref<GameManager> GameManager::Instance() {
    return *instance;
}

Ref<GameManager> GameManager::EnsureInstance(const std::optional<RuntimeConfig>& config) {
    // The settings count only for the call that creates the root; later calls ignore them. Until
    // Create returns, Instance() still gives an empty Ref.
    if (!*instance) *instance = ITreeNodeExtend::Create<GameManager>(nullptr, config ? std::any(*config) : std::any());
    return *instance;
}

bool GameManager::IsInLobbyScene() {
    return Scenes::CurrentName() == kLobbyScene;
}

bool GameManager::Init(const std::any& parameter) {
    AddInitType(NodeType::Of<LobbyAppManager>());
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so a root made without settings takes the built-in ones.
    const auto* given = std::any_cast<RuntimeConfig>(&parameter);
    config = given ? *given : RuntimeConfig::LoadBuiltIn();
    return TreeNodeRoot::Init(parameter);
}

bool GameManager::Ready() {
    if (!TreeNodeRoot::Ready()) return false;
    DebugManager::LogYellow("Local RuntimeConfig Json:" + Strings::Excerpt(ToJsonText(config)));
    // Has to come before the settings are copied to the lobby below, or the lobby would keep the
    // values from before the update.
    OverrideRuntimeConfigByHotUpdate();

    LobbyAppManager& lobby = *LobbyAppManager::Instance();
    lobby.RuntimeAssetsPlayMode = config.PlayMode;
    lobby.IsBridge = config.IsBridge;
    lobby.IsLocalAssetsUrl = config.IsLocalAssetsUrl;
    if (config.IsAutoConnectAutoTest && !config.IsToolkitUi) lobby.AutoInitAutoTestSdk();

    GetEventTrackingManager()->SetEventTrackingInfo(LobbyAppManager::LobbyName, "", "", 0, "1");
    GetEventReportManager()->SetAppName(LobbyAppManager::LobbyName);
    DebugManager::LogYellow("资源系统运行模式：" + EnumName(config.PlayMode));
    GetSceneManager()->RegisterAllSceneByType();

    AppBridge::Instance()->Init(config.IsBridge);
    SetState(EGameState::Init);
    // Set before ConnectToHost, so that an answer arriving within that call is not overwritten.
    // Without a host there is no answer to wait for.
    isGetCacheDirSuccess = !config.IsBridge;
    if (config.IsBridge) ConnectToHost();
    return true;
}

void GameManager::OverrideRuntimeConfigByHotUpdate() {
    HotUpdate update = HotUpdate::Take();
    if (update.config) config = std::move(*update.config);
    overrideGameCode = std::move(update.gameCode);
}

void GameManager::ConnectToHost() {
    AppBridge& bridge = *AppBridge::Instance();
    bridge.GetCacheDir({this, &GameManager::OnGetCacheDir}, "file");
    bridge.OnBridgeErrorCallBack = {this, &GameManager::OnBridgeErrorCallBack};
    bridge.OnAppCallKilnStartGame = {this, &GameManager::OnAppCallKilnStartGame};
    bridge.OnAppCallKilnCloseGame = {this, &GameManager::OnAppCallKilnCloseGame};
    bridge.OnAppCallKilnGetCurrentGame = {this, &GameManager::OnAppGetCurrentGame};
}

void GameManager::OnGetCacheDir(bool success, const std::string& folder) {
    // Means that the host has answered, not that it gave a folder: after a failure CacheDirPath
    // stays as it was and the queue still runs.
    isGetCacheDirSuccess = true;
    if (success) LobbyAppManager::Instance()->CacheDirPath = folder;
    HandleAppCallKilnMsgQueue();
}

void GameManager::OnBridgeErrorCallBack(const std::string& text) {
    DebugManager::LogError("AppBridge Interface Error:\n" + Strings::Excerpt(text));
}

void GameManager::OnAppCallKilnStartGame(const std::string& text) {
    appCallKilnMsgList.push_back({EAppCallKilnMessageType::EnterGame, text});
    HandleAppCallKilnMsgQueue();
}

void GameManager::OnAppCallKilnCloseGame(const std::string& name) {
    appCallKilnMsgList.push_back({EAppCallKilnMessageType::ExitGame, name});
    HandleAppCallKilnMsgQueue();
}

std::string GameManager::OnAppGetCurrentGame() {
    return EnumName(LobbyAppManager::Instance()->RuntimeGameCode());
}

void GameManager::OnAppPause(bool paused) {
    DebugManager::Log("pause:" + ToLogText(paused));
}

void GameManager::SetState(EGameState next) {
    if (next == state) return;
    LogAndReport(fmt::format("GameState Change:{} -- {}", EnumName(state), EnumName(next)));
    // The exchange returns the old state: a change from Init to EnteringGame leaves Init here,
    // which ChangeToBeforeState uses to back out.
    stateBefore = std::exchange(state, next);
}

void GameManager::HandleAppCallKilnMsgQueue() {
    if (appCallKilnMsgList.empty()) return;
    LogAndReport(fmt::format("GameState:{} isGetCacheDirSuccess:{} handle start appCallKilnMsgQueueCount:{}\n{}",
                             EnumName(state), ToLogText(isGetCacheDirSuccess), appCallKilnMsgList.size(),
                             GetAppCallKilnMsgQueueStr()));
    if (!isGetCacheDirSuccess) return;

    // A copy, because the entry is removed from the queue below while the command's text is still
    // needed.
    HostCommand command = appCallKilnMsgList.front();
    DebugManager::Log(command.ToString());
    const bool isStart = command.kind == EAppCallKilnMessageType::EnterGame;
    const bool isIdle = state == EGameState::Init || state == EGameState::ExitGameFinish;
    const bool isInGame = state == EGameState::EnterGameFinish;

    if (isIdle && isStart) {
        command = TakeLastStart();
        EnterGame(command.text);
    } else if (isInGame && !isStart) {
        appCallKilnMsgList.pop_front();
        if (NamesAnotherGame(command.text)) return;
        ExitGame();
    } else if (isIdle || isInGame) {
        // A close with nothing to close, or a start during a game.
        appCallKilnMsgList.pop_front();
        // One command has been dropped before each such call, so the recursion ends at a command
        // that can run or at an empty queue.
        return HandleAppCallKilnMsgQueue();
    }
    LogAndReport(fmt::format("GameState:{} handle {} end appCallKilnMsgQueueCount:{}\n{}", EnumName(state),
                             command.ToString(), appCallKilnMsgList.size(), GetAppCallKilnMsgQueueStr()));
}

GameManager::HostCommand GameManager::TakeLastStart() {
    // Searches from the back; the caller has seen a start at the front, so one is found. base()
    // points just past it, so the erase removes it and all before it: from start A, close A, start
    // B, close B it takes start B and leaves close B.
    const auto last = std::ranges::find(appCallKilnMsgList.rbegin(), appCallKilnMsgList.rend(),
                                        EAppCallKilnMessageType::EnterGame, &HostCommand::kind);
    HostCommand start = std::move(*last);
    appCallKilnMsgList.erase(appCallKilnMsgList.begin(), last.base());
    return start;
}

std::string GameManager::HostCommand::ToString() const {
    return EnumName(kind) + " " +
           (kind == EAppCallKilnMessageType::EnterGame ? RedactStartText(text) : Strings::Excerpt(text));
}

std::string GameManager::GetAppCallKilnMsgQueueStr() const {
    std::string dump;
    for (const HostCommand& command : appCallKilnMsgList) dump += command.ToString() + "\n";
    return dump;
}

void GameManager::LogNodes() {
    LogAllNodesTip(fmt::format("GameState: {} ", EnumName(state)));
}

}  // namespace AssetsLobbyCoreApp
