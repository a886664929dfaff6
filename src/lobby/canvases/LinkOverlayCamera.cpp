/*
 * Puts the UI root camera on the stack of the camera on this object, then copies that camera's
 * target, viewport, display and quality switches to it.
 */
#include "lobby/canvases/LinkOverlayCamera.h"

#include "framework/ui/UIManager.h"
#include "platform/engine/render/Camera.h"

namespace AssetsLobbyCoreApp {

void LinkOverlayCamera::OnFirstFrame() {
    const Ref<Camera> baseCamera = GetComponent<Camera>();
    const Ref<Camera> overlayCamera = UIManager::Instance()->UiRootCamera();
    baseCamera->AddToStack(overlayCamera);
    overlayCamera->SetRenderType(CameraRenderType::Overlay);
    // These are one-time copies, so a later change to the base camera's target or viewport does
    // not reach the overlay.
    overlayCamera->SetTargetTexture(baseCamera->TargetTexture());
    overlayCamera->allowHdr = baseCamera->allowHdr;
    overlayCamera->allowMsaa = baseCamera->allowMsaa;
    overlayCamera->SetViewport(baseCamera->Viewport());
    overlayCamera->allowDynamicResolution = baseCamera->allowDynamicResolution;
    overlayCamera->targetDisplay = baseCamera->targetDisplay;
}

}  // namespace AssetsLobbyCoreApp
