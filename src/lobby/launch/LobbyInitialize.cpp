#include "lobby/launch/LobbyInitialize.h"

#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/ui/UIManager.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/config/AppQualitySettings.h"
#include "lobby/debug/LoginDebugCanvas.h"
#include "lobby/launch/GameManager.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"

namespace AssetsLobbyCoreApp {
namespace {

constexpr int kHostedIdleFrameRate = 5;
constexpr int kStandaloneIdleFrameRate = 15;
constexpr Color kAmbientLight{0.2F, 0.2F, 0.2F, 1};
constexpr float kUiCameraDepth = 100;

/// A game may have hidden the pages' camera, or stacked it on a camera that is gone now.
void RestoreUiCamera() {
    const Ref<Camera> camera = UIManager::Instance()->UiRootCamera();
    camera->SetRenderType(CameraRenderType::Base);
    camera->SetDepth(kUiCameraDepth);
}

}  // namespace

void LobbyInitialize::OnCreate() {
    TreeNodeMono::OnCreate();
    DebugManager::SetRunTimeLogEnabled(true);

    const std::string& configPath = Runtime::Options().callHost ? hostedConfig : standaloneConfig;
    if (!configPath.empty()) Config = RuntimeConfig::LoadBuiltIn(configPath);
    GameManager::EnsureInstance(Config);
    RestoreUiCamera();
}

void LobbyInitialize::OnFirstFrame() {
    ITreeNodeExtend::InitAndSetParent(this, GameManager::Instance(), false);
}

bool LobbyInitialize::Ready() {
    if (!TreeNodeMono::Ready()) return false;
    Input::SetMultiTouchEnabled(false);
    FrameLoop::SetTargetFrameRate(Config && Config->IsBridge ? kHostedIdleFrameRate : kStandaloneIdleFrameRate);
    Graphics::SetAmbientLight(kAmbientLight);
    AppQualitySettings::ResetQualitySettings();
    return true;
}

bool LobbyInitialize::Run() {
    hasRun = true;
    if (!TreeNodeMono::Run()) return false;
    const Ref<GameManager> root = GameManager::Instance();
    if (!root->Config().IsBridge) LoginDebugCanvas::Open({root, &GameManager::RequestVersions});
    ITreeNodeExtend::LogAllNodes();
    GetMessageCenter()->AddListener(GameManager::MESSAGE_EXIT_GAME, {this, &LobbyInitialize::ReturnLobbyScene});
    return true;
}

bool LobbyInitialize::Dispose(bool isForceClearAll) {
    if (const auto messages = ITreeNodeExtend::FindNode<MessageCenter>()) {
        messages->RemoveListener(GameManager::MESSAGE_EXIT_GAME, {this, &LobbyInitialize::ReturnLobbyScene});
    }
    return TreeNodeMono::Dispose(isForceClearAll);
}

void LobbyInitialize::ReturnLobbyScene(const Message& /*message*/) {
    GameCloseCanvas::CoverAndReturn();
}

}  // namespace AssetsLobbyCoreApp
