#include "games/quillon/startup/ClearResourceseNode.h"

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/LevelLayer.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/startup/LobbyCamera.h"
#include "games/quillon/view/Teardown.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/GameManager.h"
#include "platform/toolkit/UiText.h"

namespace QuillonApp {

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
    DebugManager::Guarded("ClearResourcese() RecycleTextLabels error:", [] {
        DataEventListener::Hander()->Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = true});
    });
    Teardown::Run([] { SetLobbyCamera(kLobbyCameraInFront, CameraRenderType::Overlay); });
    PlayerInfoPrefs::ClearAll();
    UiText::SetDefaultFont(nullptr);
}

}  // namespace QuillonApp
