/*
 * Carries out both halves of leaving the game. The host's exit message leads to `ExitGame`, which
 * only reports the exit and starts the covered return; the cleaning up waits until the node is
 * disposed. `ClearAllSingleton` works on a list shared by the whole module, which singletons join
 * and leave through `AddMono` and `RemoveMono`.
 */
#include "games/quillon/startup/ClearResourceseNode.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/LevelLayer.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/startup/LobbyCamera.h"
#include "games/quillon/view/DataEventListener.h"
#include "games/quillon/view/MonoSingle.h"
#include "games/quillon/view/Teardown.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/GameManager.h"
#include "platform/toolkit/UiText.h"

namespace QuillonApp {
namespace {

/// Disposing one singleton may make another; this ends two that keep making each other.
constexpr int kMostRounds = 4;

}  // namespace

bool ClearResourceseNode::Init(const std::any& parameter) {
    MessageCenter::Instance()->AddListener(AssetsLobbyCoreApp::GameManager::MESSAGE_EXIT_GAME,
                                           {this, &ClearResourceseNode::ExitGame});
    return TreeNode::Init(parameter);
}

bool ClearResourceseNode::Dispose(bool isForceClearAll) {
    ClearResourcese();
    return TreeNode::Dispose(isForceClearAll);
}

void ClearResourceseNode::ExitGame(const Message& /*message*/) {
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ExitGame);
    AssetsLobbyCoreApp::GameCloseCanvas::CoverAndReturn();
}

void ClearResourceseNode::ClearResourcese() {
    // The labels' event goes out before the teardown, because `ClearAllSingleton` disposes the bus
    // that carries it. It is guarded, so an error in a listener doesn't keep the teardown from
    // running.
    DebugManager::Guarded("ClearResourcese() RecycleTextLabels error:", [] {
        DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = true});
    });
    Teardown::Run();
    PlayerInfoPrefs::ClearAll();
    // `Initialize::OnFirstFrame` set a font from the game's assets as the default, which must not
    // outlast the game.
    UiText::SetDefaultFont(nullptr);
}

void ClearResourceseNode::AddMono(const Ref<Component>& singleton) {
    monoSingleList->push_back(singleton);
}

void ClearResourceseNode::RemoveMono(const Ref<Component>& singleton) {
    // A singleton that isn't listed is ignored. That is the normal case during
    // `ClearAllSingleton`, which has already emptied the list.
    const auto found = std::ranges::find(*monoSingleList, singleton);
    if (found != monoSingleList->end()) monoSingleList->erase(found);
}

void ClearResourceseNode::ClearAllSingleton() {
    DebugManager::Guarded("ClearAllSingleton() SetLobbyCamera() error:",
                          [] { SetLobbyCamera(kLobbyCameraInFront, CameraRenderType::Overlay); });
    for (int round = 0; round < kMostRounds; ++round) {
        // Taking the whole list out first lets a dispose call `AddMono` or `RemoveMono` without
        // disturbing this loop. With A, B and C listed, the order is C, B, A; if disposing B makes
        // D, then D lands in the emptied list and is disposed in the next round.
        const std::vector<Ref<Component>> listed = std::exchange(*monoSingleList, {});
        for (size_t index = listed.size(); index-- > 0;) {
            auto* singleton = dynamic_cast<ISingle*>(listed[index].Get());
            if (!singleton) continue;
            DebugManager::Guarded(
                fmt::format("ClearAllSingleton() index:{} {} Dispose() error:", index, listed[index]->Name()),
                [&] { singleton->Dispose(); });
        }
    }
    // Whatever is still listed after the last round is dropped without a dispose.
    monoSingleList->clear();
    DataEventListener::Hander()->Dispose();
}

}  // namespace QuillonApp
