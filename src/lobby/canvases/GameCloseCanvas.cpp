/*
 * Covers the screen with a picture of itself and then runs a waiting action. `Open` stores the
 * action and opens the page, `OnEnable` asks for the screenshot, and `ShowCapture` puts it up
 * before it runs the action. The canvas owns the picture and destroys it on replacement or in
 * `Dispose`.
 */
#include "lobby/canvases/GameCloseCanvas.h"

#include "framework/ui/ScreenShotTool.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/base/PerModule.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kSortingOrder = 30000;

// Kept outside the canvas because `Open` is static and stores the action before it opens the page.
PerModule<Action> OnCaptureComplete;

}  // namespace

void GameCloseCanvas::Open(Action onCaptureComplete) {
    *OnCaptureComplete = std::move(onCaptureComplete);
    LobbyPages::Open(kPath);
}

void GameCloseCanvas::CoverAndReturn() {
    Open({LobbyAppManager::Instance(), &LobbyAppManager::ReturnLobbyScene});
}

void GameCloseCanvas::Close(const Action& onCloseComplete) {
    LobbyPages::Close(kPath);
    onCloseComplete();
}

void GameCloseCanvas::OnAwake() {
    BaseUI::OnAwake();
    if (!CaptureScreen) CaptureScreen = GetComponentInChildren<RawImage>(true);
}

void GameCloseCanvas::OnEnable() {
    // Hidden until the new picture is there, so that an older one does not get into the
    // screenshot.
    CaptureScreen->Host().SetActive(false);
    ScreenShotTool::Instance()->CaptureScreen([cover = Ref(this)](const Ref<Texture>& picture) {
        // The cover may be gone when the picture arrives; with no one to own it, the picture is
        // destroyed here.
        cover && !cover->Host().IsDestroying() ? cover->ShowCapture(picture) : Destroy(picture);
    });
}

void GameCloseCanvas::ShowCapture(const Ref<Texture>& picture) {
    Destroy(CaptureScreen->GetTexture());
    picture->MakeDrawOnly();
    CaptureScreen->SetTexture(picture);
    CaptureScreen->Host().SetActive(true);
    // The slot is emptied before the action runs, so it runs once, and an action stored by a
    // nested `Open` is not overwritten.
    std::exchange(*OnCaptureComplete, nullptr)();
}

void GameCloseCanvas::OnLoadDataReady() {
    MainCanvas->SetSortingOrder(kSortingOrder);
}

bool GameCloseCanvas::Dispose(bool isForceClearAll) {
    if (CaptureScreen) {
        Destroy(CaptureScreen->GetTexture());
        CaptureScreen->SetTexture(nullptr);
        // Without a texture it would show as a white screen for the rest of the frame.
        CaptureScreen->Host().SetActive(false);
    }
    return BaseUI::Dispose(isForceClearAll);
}

}  // namespace AssetsLobbyCoreApp
