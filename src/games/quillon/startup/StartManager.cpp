#include "games/quillon/startup/StartManager.h"

#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp {

void StartManager::OnCreate() {
    GameDataHander::Ins()->isGameScence = false;
}

void StartManager::OnFirstFrame() {
    // The host may have closed the game since the scene was loaded.
    if (!GameDataHander::OnlyGetIns()) return;
    DataEventListener::Hander()->Sender(CheckNeedGuideEvent{});
}

void StartManager::OnDestroy() {
    if (view) view->RemoveFromParent(false);
}

}  // namespace QuillonApp
