#pragma once

#include <vector>

#include "platform/engine/input/EventData.h"

namespace Kiln {

/// Tells the event system what lies under a pointer, for as long as it is enabled. Only the front-most result of all
/// raycasters gets events.
///
/// A UI system of another kind joins the routing as one component that derives from this class and from the handlers
/// it wants (see EventHandlers.h), and reports its own scene object as the hit. To hear every move of a press it takes
/// `IDragHandler` and clears `useDragThreshold`.
class Raycaster : public Component {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;

    /// The camera through which its objects are seen; empty for the overlay pass.
    virtual Ref<Camera> EventCamera();

    /// Greater is in front. By default its camera's place among the cameras, and above them all without one.
    virtual float RenderOrder();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Kiln
