/*
 * Loads the start page on the scene's first frame and removes it when the scene ends.
 */
#include "games/quillon/startup/StartManager.h"

#include "games/quillon/board/LevelLayer.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/pages/StartView.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

void StartManager::OnCreate() {
    GameDataHander::Ins()->isGameScence = false;
}

void StartManager::OnFirstFrame() {
    // The host may have closed the game since the scene was loaded.
    if (Teardown::IsUnderWay()) return;
    view = ViewManager::LoadSubView<StartView>(ViewImpl::StageRoot(), "start_page", "start_page", {}, 1);
    DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = true});
    PageHelper::Ins()->EconomyShow(EconomyStateType::Show);
    // Sent after the page has been loaded and the economy bar shown, so a guide check finds both
    // in place.
    DataEventListener::Hander()->Sender(CheckNeedGuideEvent{});
}

void StartManager::OnDestroy() {
    // `view` is null if the scene ended before its first frame or a teardown was already under way
    // then.
    if (view) view->RemoveFromParent(false);
}

}  // namespace QuillonApp
