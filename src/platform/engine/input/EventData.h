#pragma once

#include "platform/engine/scene/SceneObject.h"

namespace Kiln {

class Camera;
class Raycaster;

/// Something under a pointer. Of two, the front one is that of the greater `Raycaster::RenderOrder`, then sorting
/// layer, then sorting order, then that of the raycaster enabled later, then that of the greater depth, then the nearer
/// one.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Raycaster> module;
    float distance = 0;
    Vec2 screenPosition{};
    int index = 0;  ///< Its place in the list when it was appended.
    int depth = 0;  ///< Its place in its canvas's drawing order.
    int sortingLayer = 0;
    int sortingOrder = 0;
};

/// A selection event.
struct BaseEventData {
    Ref<SceneObject> selectedObject;
};

/// An arrow key was pressed while the object was selected.
struct AxisEventData : BaseEventData {
    Vec2 moveVector{};
};

enum class PointerButton { Left, Right, Middle };

/// One finger or mouse button, from its press to its release. Points are screen pixels from the bottom left.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;  ///< Fingers count as the left button.
    Vec2 position{};
    Vec2 delta{};  ///< Since this pointer's previous event.
    Vec2 pressPosition{};
    Vec2 scrollDelta{};

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Camera> pressEventCamera;  ///< The camera of what was pressed; empty for an overlay.

    Ref<SceneObject> pointerPress;  ///< Took the press.
    Ref<SceneObject> pointerDrag;   ///< Takes the drag, should one begin.

    bool pressed = false;
    bool dragging = false;
    bool cancelled = false;  ///< The host took the pointer away: its release is no click and no drop.
    bool eligibleForClick = false;

    /// Clear it in `OnInitializePotentialDrag` to get every move, however small.
    bool useDragThreshold = true;
};

}  // namespace Kiln
