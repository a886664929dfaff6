/*
 * Takes a running game down and settles the lobby after it. ExitGame sets the ExitingGame state,
 * announces the exit and arms a time limit whose handler starts the return only if that state
 * still holds. The return then runs Dispose(false), UnloadUnusedAssets and ExitGameFinish in that
 * order, driven by LobbyAppManager. The state field ties the steps together, so it is set before
 * anything else is told of a change.
 */
#include <algorithm>

#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "framework/http/HttpManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/scheduling/FrameTaskRunner.h"
#include "framework/scheduling/TimerManager.h"
#include "framework/ui/UIManager.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/patch/FontFallbackLoader.h"
#include "platform/base/Device.h"
#include "platform/base/EventBus.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Screen.h"
#include "platform/engine/tween/Tween.h"
#include "platform/packages/Packages.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kLoadStateLeft = 3;
constexpr int GCCount = 7;
constexpr Seconds GCIntervalTime = 0.1;
constexpr Seconds kHttpRestartDelay = 0.1;

// The nodes come in a separate list, so a disposal that changes the parent's child list cannot
// disturb this loop.
void DisposeEach(const std::vector<Ref<ITreeNode>>& nodes) {
    for (const Ref<ITreeNode>& node : nodes) {
        if (node) DebugManager::Guarded(node->ToString() + ".Dispose() error:", [&] { node->Dispose(false); });
    }
}

Task<> CollectDeeply() {
    // The wait comes before each round but the first: seven trims with six pauses of 0.1 s take at
    // least 0.6 s.
    for (int round = 0; round < GCCount; ++round) {
        if (round > 0) co_await Wait(GCIntervalTime);
        DebugManager::Log("GC start");
        Device::TrimHeap();
    }
}

/// What the game was drawn with goes too, so that the lobby's next frame compiles only the few programs that it uses
/// itself. The GL driver lets go of the storage of deleted textures and targets only when it next draws, and each
/// launch would leave that much of the heap behind; so the lobby is drawn once more, and the heap trimmed after it.
Task<> TrimAfterNextDrawing() {
    Graphics::ReleaseKept();
    Screen::RequestRedraw();
    // One frame end is awaited before the draw calls are first read. Without graphics the count
    // could stay at zero, so that case leaves the loop after a single frame.
    do {
        co_await EndOfFrame();
    } while (Screen::HasGraphics() && Graphics::DrawCalls() == 0);
    Device::TrimHeap();
}

}  // namespace

void GameManager::CallAppExitGame() {
    if (config.IsBridge) {
        AppBridge::Instance()->KilnGameClose(false);
    } else {
        ExitGame();
    }
}

void GameManager::ExitGame() {
    SetState(EGameState::ExitingGame);
    GetMessageCenter()->SendMessage(MESSAGE_EXIT_GAME, Ref<GameManager>(this));
    ArmWatchdog(MESSAGE_EXIT_GAME, EXIT_GAME_TIME_LIMIT, {this, &GameManager::ExitGameReadyReturnLobby});
}

// The check makes a late watchdog harmless: once the state has moved on, no second return starts
// from here.
void GameManager::ExitGameReadyReturnLobby() {
    if (state == EGameState::ExitingGame) LobbyAppManager::Instance()->ReturnLobbyScene();
}

void GameManager::ExitGameFinish() {
    SetState(EGameState::ExitGameFinish);
    AppBridge::Instance()->LoadFinish(kLoadStateLeft);
    ResetData();
    TimerManager::UnRegister(MESSAGE_EXIT_GAME);
    // Queued messages are handled after ResetData, so nothing that they set is wiped by this exit.
    HandleAppCallKilnMsgQueue();
    LogNodes();
    GetFrameTaskRunner()->StartRoutine(TrimAfterNextDrawing());
}

bool GameManager::Dispose(bool isForceClearAll) {
    // Routines and tweens stop first, since either could otherwise still act on nodes that are
    // being disposed.
    StopAllRoutines();
    Tween::KillAll();
    if (isForceClearAll) {
        TreeNodeRoot::Dispose(true);
    } else {
        DisposeGame();
    }
    DebugManager::Guarded("EventBus::Clear() error:", [] { EventBus::Clear(); });
    DebugManager::Guarded("FontFallbackLoader::Clear() error:", [] { FontFallbackLoader::Clear(); });
    return true;
}

void GameManager::DisposeGame() {
    ITreeNodeExtend::SortChildListByDisposeOrder(this);
    std::vector<Ref<ITreeNode>> beforePages;
    std::vector<Ref<ITreeNode>> afterPages;
    // Collects the children in reverse of the sorted order before any is disposed. With
    // DisposeOrder values of -2, 0 and 5, the first goes before the pages close and the other two
    // after. UIManager is in neither list, because its pages are closed by the call between them.
    for (auto child = ChildList().rbegin(); child != ChildList().rend(); ++child) {
        if (!child->As<UIManager>()) ((*child)->DisposeOrder < 0 ? beforePages : afterPages).push_back(*child);
    }

    DisposeEach(beforePages);
    DebugManager::Guarded("CloseAllUIWithOutTargetCanvas() error:", [] {
        // GameCloseCanvas stays open, as it covers the return until LobbyAppManager closes it.
        GetUIManager()->CloseAllUIWithOutTargetCanvas(LobbyPages::Find(GameCloseCanvas::kPath));
    });
    DisposeEach(afterPages);

    const Ref<HttpManager> http = GetHttpManager();
    TimerManager::Register(http, kHttpRestartDelay, {http, &HttpManager::InitSelf}, true);
    InitEvent();
}

Task<> GameManager::UnloadUnusedAssets(Action FinishEvent) {
    // While an earlier unload is still running, the caller is told at once and no second one
    // starts.
    if (unloadUnusedAssetProcess && !unloadUnusedAssetProcess->IsDone()) {
        FinishEvent();
        co_return;
    }
    Packages::UnloadAllBundles(false);
    unloadUnusedAssetProcess = Resources::UnloadUnusedAssets();
    co_await unloadUnusedAssetProcess;

    // The previous game's row decides, because the current identity has already been cleared when
    // a return gets here.
    if (LobbyAppManager::Instance()->IsAndroidDeepGCBefore()) {
        co_await CollectDeeply();
    } else {
        Device::TrimHeap();
    }
    DebugManager::Log("All GC end");
    ITreeNodeExtend::Log(ITreeNodeExtend::ToStringBase(this));
    FinishEvent();
}

}  // namespace AssetsLobbyCoreApp
