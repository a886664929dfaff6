#pragma once

#include <vector>

#include "platform/engine/input/EventHandlers.h"
#include "platform/engine/input/Raycaster.h"

/// Routes each frame's input to the components that take it (see EventHandlers.h). Always on. Main thread only.
namespace Kiln::EventSystem {

/// How far a press must move, in pixels, to become a drag.
inline constexpr float kDragThreshold = 10;

/// Everything under a screen point (pixels from the bottom left), front first.
std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);

/// Whether any UI lies under the mouse or the first finger.
bool IsPointerOverObject();

Ref<SceneObject> Selected();
void SetSelected(const Ref<SceneObject>& object);

/// For `Raycaster`.
void AddRaycaster(const Ref<Raycaster>& raycaster);
void RemoveRaycaster(const Ref<Raycaster>& raycaster);

/// Joins raw input and routing to the frame.
void Install();

}  // namespace Kiln::EventSystem
