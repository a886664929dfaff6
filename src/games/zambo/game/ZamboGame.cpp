/*
 * Ties the game's root node to the lobby: it hangs the node under the lobby's manager, listens for
 * the exit message and clears the loading and retry screens when the home view is shown. The
 * listener lives from OnCreate to Dispose, which must name the same object and method to remove
 * it.
 */
#include "games/zambo/game/ZamboGame.h"

#include "framework/messaging/MessageCenter.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/ui/UIRetryPanel.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/canvases/GeneralLoadingCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/patch/LoadingPage.h"
#include "platform/base/FrameLoop.h"

namespace Zambo {
namespace {

using AssetsLobbyCoreApp::GameManager;

constexpr int kFrameRate = 60;

}  // namespace

void ZamboGame::OnCreate() {
    ITreeNodeExtend::InitAndSetParent(this, GameManager::EnsureInstance(), false);
    FrameLoop::SetTargetFrameRate(kFrameRate);
    GetMessageCenter()->AddListener(GameManager::MESSAGE_EXIT_GAME, {this, &ZamboGame::ReturnLobby}, false);
    TreeNodeMono::OnCreate();
}

bool ZamboGame::Dispose(bool isForceClearAll) {
    // The message center may already be gone at disposal, and then there is nothing to remove.
    if (const auto center = GetMessageCenter())
        center->RemoveListener(GameManager::MESSAGE_EXIT_GAME, {this, &ZamboGame::ReturnLobby});
    return TreeNodeMono::Dispose(isForceClearAll);
}

void ZamboGame::ShowMainHome() {
    if (const auto page = AssetsLobbyCoreApp::LoadingPage::Instance()) page->ClosePage();
    if (const auto retry = UIRetryPanel::Ins()) retry->Show(false);
    AssetsLobbyCoreApp::GeneralLoadingCanvas::Close();
}

void ZamboGame::ReturnLobby(const Message& /*message*/) {
    // The game stops counting as in play before the lobby's cover comes up.
    if (const auto logic = ZamboLogic::Instance()) logic->IsGaming = false;
    AssetsLobbyCoreApp::GameCloseCanvas::CoverAndReturn();
}

}  // namespace Zambo
