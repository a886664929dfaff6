/*
 * Moves a content rectangle behind a viewport by changing its anchored position. Drags and wheel
 * steps set the position at once, while the late frame either coasts with the stored velocity or,
 * during a drag, measures that velocity from the movement. The late frame then compares the bounds
 * with those last reported and informs scrollbars and listeners, so movement from any source is
 * announced there. Limits are worked out in the viewport's space, from content bounds padded to at
 * least the viewport's size.
 */
#include "platform/engine/canvas/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameLoop.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/canvas/ScrollMath.h"

namespace Kiln {
namespace {

constexpr float kRestSpeed = 1;          ///< Units a second.
constexpr float kRestDistance = 0.1f;    ///< Units.
constexpr float kVelocityResponse = 10;  ///< How quickly the velocity follows a drag, per second.

Ref<RectTransform> ChildRect(const Component& parent, std::string_view name) {
    const Ref<SceneObject> child = parent.Host().Find(name);
    return child ? child->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

Vec2 ScrollRect::NormalizedPosition() {
    if (!IsUsable()) return {};
    const Rect bounds = ContentBounds();
    const Rect view = viewport->GetRect();
    Vec2 position{};
    for (const int axis : {0, 1}) {
        const float hidden = bounds.Size()[axis] - view.Size()[axis];
        // 0 means the lower or left edges meet, 1 the opposite ones. With a view of 100 from 0 and
        // content of 300 starting at -50, it is 50 / 200 = 0.25. An axis with nothing hidden stays
        // at 0.
        if (hidden > kRestDistance) position[axis] = (view.Min()[axis] - bounds.Min()[axis]) / hidden;
    }
    return position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsUsable()) return;
    // Measured in the viewport, which stays put, and not in the content, which moves with the
    // drag.
    const std::optional<Vec2> pointer = viewport->ScreenToLocal(eventData.position, eventData.pressEventCamera);
    dragging = pointer.has_value();
    dragStartPointer = pointer.value_or(Vec2());
    dragStartPosition = previousPosition = content->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || eventData.button != PointerButton::Left || !IsUsable()) return;
    const std::optional<Vec2> pointer = viewport->ScreenToLocal(eventData.position, eventData.pressEventCamera);
    if (!pointer) return;
    // Reckoned from the start of the drag, not from the last event, so limits applied along the
    // way leave no lasting shift between pointer and content.
    Vec2 position = dragStartPosition + *pointer - dragStartPointer;
    const Vec2 offset = OffsetAt(position);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // `position` is at the limit by now, and this gives back part of the pull. Pulled 100
        // beyond the edge of a view of 100, the content ends about 35 beyond it.
        for (const int axis : {0, 1}) position[axis] -= ScrollMath::RubberDelta(offset[axis], viewport->Size()[axis]);
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsUsable()) return;
    Vec2 steps(eventData.scrollDelta.x, -eventData.scrollDelta.y);
    // When one axis scrolls, the stronger wheel direction drives it, so a vertical wheel also
    // moves a horizontal list. MoveContent drops the other component.
    if (horizontal != vertical) steps = Vec2(std::abs(steps.x) > std::abs(steps.y) ? steps.x : steps.y);
    const Vec2 position = content->AnchoredPosition() + steps * scrollSensitivity;
    StopMovement();
    MoveContent(position + OffsetAt(position));
}

void ScrollRect::OnCreate() {
    UIBehaviour::OnCreate();
    // The order matters: a viewport falls back to this object's own rectangle, and the content is
    // then looked up below whichever was found.
    if (!viewport) viewport = ChildRect(*this, "Viewport");
    if (!viewport) viewport = GetRectTransform();
    if (!content) content = ChildRect(*viewport, "Content");

    SceneObject& window = viewport->Host();
    window.GetOrAddComponent<RectMask>();
    if (!window.RawComponent<Graphic>()) window.AddComponent<Image>()->SetColor(Color::Clear());
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.Add({this, &ScrollRect::SetHorizontalNormalizedPosition});
    if (verticalScrollbar) verticalScrollbar->onValueChanged.Add({this, &ScrollRect::SetVerticalNormalizedPosition});
}

void ScrollRect::OnLateFrame() {
    const float deltaTime = FrameTime::UnscaledDelta();
    if (!IsUsable() || deltaTime <= 0) return;
    Canvas::ForceUpdateCanvases();
    // Asked again because updating the canvases raises resize events, whose handlers may have
    // changed what the first check saw.
    if (!IsUsable()) return;
    if (!dragging) {
        Coast(deltaTime);
    } else if (inertia) {
        const Vec2 present = (content->AnchoredPosition() - previousPosition) / deltaTime;
        // Blending evens out uneven pointer events: a frame of 0.02 s takes over 20 percent of the
        // measured speed. The cap keeps a long frame from overshooting it.
        velocity = glm::mix(velocity, present, std::min(deltaTime * kVelocityResponse, 1.0f));
    }
    previousPosition = content->AnchoredPosition();
    ReportChange();
}

void ScrollRect::OnDisable() {
    dragging = false;
    StopMovement();
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    Canvas::ForceUpdateCanvases();
    if (!IsUsable()) return;
    const Rect bounds = ContentBounds();
    const Rect view = viewport->GetRect();
    // NormalizedPosition solved for the lower edge: 0.25 with 200 hidden units puts it 50 below
    // the view's.
    const float wantedMin = view.Min()[axis] - value * (bounds.Size()[axis] - view.Size()[axis]);
    Vec2 position = content->AnchoredPosition();
    position[axis] += wantedMin - bounds.Min()[axis];
    // Bypasses MoveContent, so it also works on an axis that the user cannot scroll.
    content->SetAnchoredPosition(position);
    velocity[axis] = 0;
}

void ScrollRect::MoveContent(Vec2 anchoredPosition) {
    const Vec2 present = content->AnchoredPosition();
    // Chooses per axis: one that is switched off keeps its present position.
    const Vec2 position = glm::mix(present, anchoredPosition, glm::bvec2(horizontal, vertical));
    if (position != present) content->SetAnchoredPosition(position);
}

Rect ScrollRect::ContentBounds() {
    // A direct child needs no detour through the world, where a scale of zero would lose its size.
    const Transform& place = content->Host().RawTransform();
    const Rect own = content->GetRect();
    const Vec2 position = place.LocalPosition();
    const Vec2 scale = place.LocalScale();
    const Rect bounds = content->ParentRect() == viewport.Get()
                            ? Rect::FromCorners(position + own.Min() * scale, position + own.Max() * scale)
                            : content->BoundsIn(viewport->Host().RawTransform());
    // After padding, content smaller than the view counts as filling it, so the limits hold it in
    // place according to its pivot.
    return ScrollMath::PadToView(bounds, viewport->Size(), content->Pivot());
}

Vec2 ScrollRect::OffsetAt(Vec2 anchoredPosition) {
    if (movementType == MovementType::Unrestricted) return {};
    Rect bounds = ContentBounds();
    // Shifting the bounds tests a position without moving the content there.
    const Vec2 move = anchoredPosition - content->AnchoredPosition();
    bounds.x += move.x;
    bounds.y += move.y;
    return ScrollMath::OffsetToCover(bounds, viewport->GetRect()) * Vec2(horizontal, vertical);
}

void ScrollRect::Coast(float deltaTime) {
    Vec2 position = content->AnchoredPosition();
    const Vec2 offset = OffsetAt(position);
    for (const int axis : {0, 1}) {
        float& speed = velocity[axis];
        if (movementType == MovementType::Elastic && offset[axis] != 0) {
            const float limit = position[axis] + offset[axis];
            position[axis] = ScrollMath::SmoothDamp(position[axis], limit, speed, elasticity, deltaTime);
            // The spring only approaches its limit, so the last fraction is skipped to let the
            // content come to rest.
            if (std::abs(position[axis] - limit) < kRestDistance) {
                position[axis] = limit;
                speed = 0;
            }
        } else {
            // The rate is what remains of the speed after one second, whatever the frame rate:
            // with 0.25, half a second leaves half.
            speed *= std::pow(decelerationRate, deltaTime);
            if (!inertia || !Scrolls(axis) || std::abs(speed) < kRestSpeed) speed = 0;
            position[axis] += speed * deltaTime;
        }
    }
    // Checked after the step, which may itself have crossed the edge.
    if (movementType == MovementType::Clamped) position += OffsetAt(position);
    MoveContent(position);
}

void ScrollRect::ReportChange() {
    const Rect bounds = ContentBounds();
    const Rect view = viewport->GetRect();
    if (bounds == reportedContent && view == reportedView) return;
    // Stored before anything is notified, so the comparison is already up to date if a handler
    // moves the content.
    reportedContent = bounds;
    reportedView = view;

    const Vec2 position = NormalizedPosition();
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar>& bar = axis == 0 ? horizontalScrollbar : verticalScrollbar;
        if (!bar || bounds.IsEmpty()) continue;
        bar->SetSize(view.Size()[axis] / bounds.Size()[axis]);
        // A bar that reported this value back would move the content again, through the handlers
        // added in OnCreate.
        bar->SetValue(position[axis], false);
    }
    onValueChanged.Raise(position);
}

}  // namespace Kiln
