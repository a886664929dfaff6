#include "games/quillon/startup/StartManager.h"

#include "games/quillon/board/LevelLayer.h"
#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp {

void StartManager::OnCreate() {
    GameDataHander::Ins()->isGameScence = false;
}

void StartManager::OnFirstFrame() {
    // The host may have closed the game since the scene was loaded.
    if (Teardown::IsUnderWay()) return;
    DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = true});
    DataEventListener::Hander()->Sender(CheckNeedGuideEvent{});
}

void StartManager::OnDestroy() {
    if (view) view->RemoveFromParent(false);
}

}  // namespace QuillonApp
