#pragma once

#include "games/quillon/Quillon.h"
#include "platform/engine/render/Camera.h"

namespace QuillonApp {

inline constexpr float kLobbyCameraInFront = 10;
inline constexpr float kLobbyCameraBehind = -5;

/// Sets the camera of the lobby's pages. Does nothing once that is gone.
void SetLobbyCamera(float depth, CameraRenderType type);

}  // namespace QuillonApp
