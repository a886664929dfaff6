/*
 * Lists a raycaster with the event system while it is enabled, and supplies the default camera and
 * render order by which its hits are ranked.
 */
#include "platform/engine/input/Raycaster.h"

#include <algorithm>
#include <limits>

#include "platform/engine/input/EventSystem.h"
#include "platform/engine/render/Camera.h"

namespace Kiln {

Ref<Camera> Raycaster::EventCamera() {
    return nullptr;
}

float Raycaster::RenderOrder() {
    constexpr float kStackStep = 1.0f / 64;
    const Ref<Camera> camera = EventCamera();
    if (!camera) return std::numeric_limits<float>::infinity();
    if (camera->RenderType() == CameraRenderType::Overlay) {
        for (const Camera* base : Camera::All()) {
            const auto& stack = base->Stack();
            const auto place = std::find(stack.begin(), stack.end(), camera);
            // The second overlay on a base of depth 2 gets 2 + 2/64 = 2.03125, in front of the
            // base and the first overlay. An overlay in no stack uses its own depth.
            if (place != stack.end()) return base->Depth() + kStackStep * static_cast<float>(place - stack.begin() + 1);
        }
    }
    return camera->Depth();
}

void Raycaster::OnEnable() {
    EventSystem::AddRaycaster(this);
}

void Raycaster::OnDisable() {
    EventSystem::RemoveRaycaster(this);
}

}  // namespace Kiln
