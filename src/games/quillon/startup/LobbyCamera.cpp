/*
 * Looks the camera up anew on each call and keeps no reference, so a call after the lobby's pages
 * have gone finds nothing.
 */
#include "games/quillon/startup/LobbyCamera.h"

#include "framework/ui/UIManager.h"

namespace QuillonApp {

void SetLobbyCamera(float depth, CameraRenderType type) {
    const auto pages = ITreeNodeExtend::FindNode<UIManager>();
    const Ref<Camera> camera = pages ? pages->UiRootCamera() : nullptr;
    if (!camera) return;
    camera->SetDepth(depth);
    camera->SetRenderType(type);
}

}  // namespace QuillonApp
