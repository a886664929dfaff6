/*
 * Turns the wheel or a two-finger pinch into a change of local scale, once a frame, in the phase
 * that `type` selects. A zoom first moves the pivot and then sets the scale, because scaling
 * leaves the pivot point in place.
 */
#include "framework/ui/PinchZoom.h"

#include <algorithm>

#include "framework/ui/RectTranformExtension.h"
#include "platform/engine/input/Input.h"

namespace KavriFramework {
namespace {

constexpr int kZoomLate = 1;
constexpr int kZoomInFrame = 2;

}  // namespace

void PinchZoom::Zoom() {
    float change = Input::MouseScrollDelta().y * zoomSpeedMouseScrollWheel;
    Vec2 focus = Input::MousePosition();
    // Exactly two touches replace the wheel's change and focus.
    if (Input::TouchCount() == 2) {
        const Touch& first = Input::Touches()[0];
        const Touch& second = Input::Touches()[1];
        const Vec2 span = second.position - first.position;
        // Taking away each finger's movement gives the span of the previous frame, so no state is
        // kept between frames.
        const Vec2 previousSpan = span - (second.deltaPosition - first.deltaPosition);
        // Fingers going from 200 to 300 pixels apart give (200 - 300) * 0.001 = -0.1.
        change = (glm::length(previousSpan) - glm::length(span)) * zoomSpeedPinch;
        focus = first.position + span / 2.0f;
    }
    if (change == 0) return;

    RectTranformExtension::SetPivot(GetRectTransform(), IsLargerThanParent() ? PivotAt(focus) : Vec2(0.5f));
    const Vec3 scale = GetTransform()->LocalScale();
    // The x scale drives both axes, so an uneven scale becomes even at the first zoom.
    const float zoom = std::max(zoomMin, std::min(scale.x + change, zoomMax));
    GetTransform()->SetLocalScale({zoom, zoom, scale.z});
}

void PinchZoom::OnCreate() {
    UIBehaviour::OnCreate();
    ParentScrollRect = GetComponentInParent<ScrollRect>();
}

void PinchZoom::OnFrame() {
    if (IsActive && type == kZoomInFrame) Zoom();
}

void PinchZoom::OnLateFrame() {
    if (IsActive && type == kZoomLate) Zoom();
}

bool PinchZoom::IsLargerThanParent() {
    const auto scaledSize = [](RectTransform& rect) { return rect.Size() * Vec2(rect.GetTransform()->LocalScale()); };
    RectTransform* parent = GetRectTransform()->ParentRect();
    // Both axes must be larger. Without a parent the answer is false, which selects the centre
    // pivot.
    return parent && glm::all(glm::greaterThan(scaledSize(*GetRectTransform()), scaledSize(*parent)));
}

Vec2 PinchZoom::PivotAt(Vec2 screenPoint) {
    const Ref<Camera> camera = ScreenCamera ? ScreenCamera : Camera::Main();
    const Vec3 world = camera ? camera->ScreenToWorldPoint({screenPoint, 0}) : Vec3(screenPoint, 0);
    const Rect rect = GetRectTransform()->GetRect();
    // In a rectangle 200 wide that starts at -100, local x 50 gives (50 + 100) / 200 = 0.75.
    return glm::clamp((Vec2(GetTransform()->InverseTransformPoint(world)) - rect.Min()) / rect.Size(), 0.0f, 1.0f);
}

}  // namespace KavriFramework
