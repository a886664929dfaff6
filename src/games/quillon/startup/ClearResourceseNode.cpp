#include "games/quillon/startup/ClearResourceseNode.h"

#include "framework/messaging/MessageCenter.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/startup/LobbyCamera.h"
#include "games/quillon/view/Teardown.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/LobbyAppManager.h"
#include "platform/toolkit/UiText.h"

namespace QuillonApp {

using AssetsLobbyCoreApp::LobbyAppManager;

bool ClearResourceseNode::Init(const std::any& parameter) {
    MessageCenter::Instance()->AddListener("ReadyExitGame", {this, &ClearResourceseNode::ExitGame});
    return TreeNode::Init(parameter);
}

bool ClearResourceseNode::Dispose(bool isForceClearAll) {
    ClearResourcese();
    return TreeNode::Dispose(isForceClearAll);
}

void ClearResourceseNode::ExitGame(const Message& /*message*/) {
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ExitGame);
    AssetsLobbyCoreApp::GameCloseCanvas::Open({LobbyAppManager::Instance(), &LobbyAppManager::ReturnLobbyScene});
}

void ClearResourceseNode::ClearResourcese() {
    Teardown::Run([] { SetLobbyCamera(kLobbyCameraInFront, CameraRenderType::Overlay); });
    PlayerInfoPrefs::ClearAll();
    UiText::SetDefaultFont(nullptr);
}

}  // namespace QuillonApp
