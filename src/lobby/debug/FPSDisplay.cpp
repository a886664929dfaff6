#include "lobby/debug/FPSDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/FrameLoop.h"

namespace AssetsLobbyCoreApp {

void FPSDisplay::OnFrame() {
    constexpr float kFollowShare = 0.1F;
    deltaTime = std::lerp(deltaTime, FrameTime::Delta(), kFollowShare);
    if (deltaTime > 0) fpsText->SetText(fmt::format("FPS: {:.2f}", 1 / deltaTime));
}

}  // namespace AssetsLobbyCoreApp
