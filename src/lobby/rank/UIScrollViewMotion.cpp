/*
 * Moves the list's content and keeps its scroll bars in step with it. Pointer, wheel, bar and snap
 * input each shift the content's anchored position, while the late-frame step snaps or coasts it
 * further and then compares position and bounds with those remembered from the last report. A
 * difference updates the bars, raises the change event and lets the pool reassign its items; a
 * frame without one may report rest. The calculations read bounds cached in the viewport's space,
 * so these must be refreshed after every move and before offsets are taken.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "lobby/rank/UIScrollView.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/ScrollMath.h"

namespace AssetsLobbyCoreApp {
namespace {

// Compared with a squared length, so a vector shorter than about 0.00001 counts as zero.
constexpr float kLeastSquaredLength = 1e-10F;
// Also squared: coasting stops below about 3.2 units a second.
constexpr float kLeastSquaredSpeed = 10;
constexpr float kLeastMove = 0.01F;
constexpr float kSnapReach = 1;
constexpr float kVelocityFollowRate = 10;  // A second.

bool IsZero(Vec2 vector) {
    return glm::dot(vector, vector) < kLeastSquaredLength;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

}  // namespace

// Cubic in both halves, meeting at t = 0.5. From 0 to 1, t = 0.25 gives 4 * 0.015625 = 0.0625, and
// t = 0.75 gives (-0.125 + 2) / 2 = 0.9375.
float UIScrollView::EaseInOutCubic(float start, float end, float t) {
    const float eased = t < 0.5F ? 4 * t * t * t : (std::pow(2 * t - 2, 3.0F) + 2) / 2;
    return start + (end - start) * eased;
}

void UIScrollView::OnEnable() {
    LayoutController::OnEnable();
    ListenToBars(true);
    FindPart(viewport, "Viewport");
    if (!viewport) viewport = GetRectTransform();
    Canvas::MarkLayoutDirty();
}

void UIScrollView::OnDisable() {
    ListenToBars(false);
    // Makes the first layout after the next enable take a fresh baseline instead of comparing with
    // a place from before.
    m_HasRebuiltLayout = false;
    m_Dragging = false;
    StopMovement();
    LayoutController::OnDisable();
}

void UIScrollView::SetViewport(const Ref<RectTransform>& rect) {
    viewport = rect ? rect : GetRectTransform();
    m_HasRebuiltLayout = false;
    Canvas::MarkLayoutDirty();
}

void UIScrollView::OnLayoutComplete() {
    if (!content) return;
    // The first layout after a reset of the flag only records where things stand, so the next late
    // frame doesn't take the initial placement for a movement.
    if (!std::exchange(m_HasRebuiltLayout, true)) {
        UpdateBounds();
        UpdateScrollbars({});
        RememberPlace();
    }
    // A viewport that is still empty leaves the pool unbuilt; a later layout pass tries again.
    if (!m_HasInit && !viewport->GetRect().IsEmpty()) ResetList();
}

void UIScrollView::EnsureLayoutHasRebuilt() const {
    if (!m_HasRebuiltLayout) Canvas::ForceUpdateCanvases();
}

void UIScrollView::OnLateFrame() {
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds();
    const float deltaTime = FrameTime::UnscaledDelta();
    // Taken before anything moves in this frame: it is how far the content must go to be back
    // within its ends, and zero while it is within them.
    const Vec2 offset = CalculateOffset({});

    if (autoScrollState.Enable) {
        StepSnap();
    } else if (!m_Dragging && !(IsZero(offset) && IsZero(velocity))) {
        Coast(offset, deltaTime);
    }
    if (m_Dragging && inertia && deltaTime > 0) {
        // Must run before `ReportChange`, which overwrites `m_PrevPosition`. The velocity follows
        // the finger gradually: a frame of 0.02 s takes it 0.2 of the way, so a single jerky frame
        // doesn't decide the throw.
        const Vec2 fingerVelocity = (content->AnchoredPosition() - m_PrevPosition) / deltaTime;
        velocity = glm::mix(velocity, fingerVelocity, Clamp01(deltaTime * kVelocityFollowRate));
    }

    const bool mayRest = ReportChange(offset) ? IsZero(NormalizedPosition()) : !moveDone;
    if (mayRest && !m_Dragging) ReportRest();
}

void UIScrollView::StepSnap() {
    const auto elapsed = static_cast<float>(FrameTime::UnscaledNow() - autoScrollState.StartTime);
    // The tiny lower bound keeps a duration of 0 from dividing by zero; any time elapsed then
    // gives a share of 1.
    const float share = Clamp01(elapsed / std::max(autoScrollState.Duration, std::numeric_limits<float>::min()));
    const Vec2 end = autoScrollState.EndScrollPosition;
    // Blends from where the content is now, not from where the snap began, so each frame covers a
    // share of the distance still left. At a share of 1 it lands on the end exactly.
    Vec2 position = glm::mix(content->AnchoredPosition(), end, Clamp01(EaseInOutCubic(0, 1, share)));
    if (glm::distance(position, end) < kSnapReach) {
        position = end;
        autoScrollState.Enable = false;
    }
    SetContentAnchoredPosition(position);
}

void UIScrollView::Coast(Vec2 offset, float deltaTime) {
    const int axis = Axis();
    Vec2 position = content->AnchoredPosition();
    if (movementType == MovementType::Elastic && !IsZero(offset)) {
        // With snapping on, the way back from beyond an end is a scroll to the nearest line, which
        // replaces the spring.
        if (autoAttach) return ScrollTo(kNoIndex, attachSnap.Duration);
        position[axis] = ScrollMath::SmoothDamp(position[axis], position[axis] + offset[axis], velocity[axis],
                                                elasticity, deltaTime);
    } else if (inertia) {
        // Raising the rate to the elapsed time makes the decay independent of the frame rate: two
        // half seconds at 0.135 leave 0.367 * 0.367, the same 0.135 as one whole second.
        velocity *= std::pow(decelerationRate, deltaTime);
        if (glm::dot(velocity, velocity) < kLeastSquaredSpeed) StopMovement();
        position += velocity * deltaTime;
        // Has to follow the stop above: a velocity just set to zero is below any positive
        // threshold, and once it is zero with no offset, `OnLateFrame` no longer calls this
        // method.
        if (autoAttach && glm::length(velocity) < attachSnap.VelocityThreshold) ScrollTo(kNoIndex, attachSnap.Duration);
    } else {
        StopMovement();
    }

    if (IsZero(velocity)) return;
    // The cached bounds belong to the current position, so the offset is asked for the intended
    // move and added to it, which ends the move at the edge.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

bool UIScrollView::ReportChange(Vec2 offset) {
    if (m_ViewBounds == m_PrevViewBounds && m_ContentBounds == m_PrevContentBounds &&
        content->AnchoredPosition() == m_PrevPosition) {
        return false;
    }
    UpdateScrollbars(offset);
    onValueChanged.Raise(NormalizedPosition());
    // Comes after the event, so a listener that moves the content has its move remembered too, and
    // it isn't reported as another change next frame.
    RememberPlace();
    UpdatePosition(false);
    if (scaleCurve) ScaleItems();
    moveDone = false;
    return true;
}

void UIScrollView::ReportRest() {
    const Vec2 place = NormalizedPosition();
    // Coming to rest where the last rest was reported raises nothing. `lastMovePos` starts at
    // 1000, far from ordinary normalized positions, so that the first rest is reported.
    if (IsZero(place - lastMovePos)) return;
    moveDone = true;
    lastMovePos = place;
    OnItemScrollDone.Raise(place);
}

void UIScrollView::RememberPlace() {
    m_PrevPosition = content->AnchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

void UIScrollView::SetContentAnchoredPosition(Vec2 position) {
    const Vec2 current = content->AnchoredPosition();
    // Keeps the axis across the scroll direction where it is, whatever the caller computed for it.
    position[1 - Axis()] = current[1 - Axis()];
    if (IsZero(position - current)) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

bool UIScrollView::Accepts(const PointerEventData& eventData) const {
    return eventData.button == PointerButton::Left && IsActive();
}

void UIScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (Accepts(eventData)) StopMovement();
}

void UIScrollView::OnBeginDrag(PointerEventData& eventData) {
    beginDrage();
    if (!Accepts(eventData)) return;
    UpdateBounds();
    m_PointerStartLocalCursor =
        viewport->ScreenToLocal(eventData.position, eventData.pressEventCamera).value_or(Vec2());
    m_ContentStartPosition = content->AnchoredPosition();
    m_Dragging = true;
}

void UIScrollView::OnDrag(PointerEventData& eventData) {
    // `OnDisable` clears `m_Dragging`, so a drag interrupted by it stays ignored until a new one
    // begins.
    if (!Accepts(eventData) || !m_Dragging) return;
    const std::optional<Vec2> cursor = viewport->ScreenToLocal(eventData.position, eventData.pressEventCamera);
    if (!cursor) return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so skipped events and
    // corrections at the ends don't add up to a drift between finger and content.
    Vec2 position = m_ContentStartPosition + *cursor - m_PointerStartLocalCursor;
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The full correction has just been added; taking the rubber part off again lets the content
    // follow the finger a little beyond its end.
    if (movementType == MovementType::Elastic)
        position[Axis()] -= ScrollMath::RubberDelta(offset[Axis()], GetViewSize());
    SetContentAnchoredPosition(position);
}

void UIScrollView::OnEndDrag(PointerEventData& eventData) {
    // Doesn't ask `IsActive`, so the drag ends even if the content has gone in the meantime.
    if (eventData.button == PointerButton::Left) m_Dragging = false;
}

void UIScrollView::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const Vec2 wheel{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    const int axis = Axis();
    Vec2 move{};
    // The larger wheel component wins, so a sideways wheel scrolls a vertical list too: x = 3 and
    // y = 1 move it by 3 times the sensitivity.
    move[axis] =
        (std::abs(wheel[1 - axis]) > std::abs(wheel[axis]) ? wheel[1 - axis] : wheel[axis]) * scrollSensitivity;
    if (movementType == MovementType::Clamped) move += CalculateOffset(move);
    SetContentAnchoredPosition(content->AnchoredPosition() + move);
}

void UIScrollView::UpdateBounds() {
    m_ViewBounds = viewport->GetRect();
    m_ContentBounds = ScrollMath::PadToView(content->BoundsIn(viewport->Host().RawTransform()), m_ViewBounds.Size(),
                                            content->Pivot());
}

Vec2 UIScrollView::CalculateOffset(Vec2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    const Rect moved = Rect::FromCorners(m_ContentBounds.Min() + delta, m_ContentBounds.Max() + delta);
    Vec2 offset = ScrollMath::OffsetToCover(moved, m_ViewBounds);
    // Across the scroll axis the content is never pulled back.
    offset[1 - Axis()] = 0;
    return offset;
}

bool UIScrollView::NeedsScrolling(int axis) const {
    return m_ContentBounds.Size()[axis] > m_ViewBounds.Size()[axis] + kLeastMove;
}

Vec2 UIScrollView::NormalizedPosition() {
    Vec2 place{};
    if (!content || !viewport) return place;
    UpdateBounds();
    const Vec2 travelled = m_ViewBounds.Min() - m_ContentBounds.Min();
    const Vec2 range = m_ContentBounds.Size() - m_ViewBounds.Size();
    for (const int axis : {0, 1}) {
        // With a view from 0 to 100 and content from -150 to 250, 150 of a range of 300 gives 0.5.
        // Content that fits has no range to divide by, so it yields just 0 or 1.
        place[axis] =
            NeedsScrolling(axis) ? travelled[axis] / range[axis] : (travelled[axis] > kLeastMove ? 1.0F : 0.0F);
    }
    return place;
}

void UIScrollView::SetNormalizedPosition(Vec2 value) {
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

void UIScrollView::SetNormalizedPositionOn(int axis, float value) {
    if (!content || !viewport) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float range = m_ContentBounds.Size()[axis] - m_ViewBounds.Size()[axis];
    Vec2 move{};
    // Inverts `NormalizedPosition`: for 0.5 and a range of 300, the content's lower edge must lie
    // 150 below the view's.
    move[axis] = m_ViewBounds.Min()[axis] - value * range - m_ContentBounds.Min()[axis];
    if (std::abs(move[axis]) < kLeastMove) return;
    // Sets the position directly, because `SetContentAnchoredPosition` would discard a move across
    // the scroll axis.
    content->SetAnchoredPosition(content->AnchoredPosition() + move);
    velocity[axis] = 0;
    UpdateBounds();
}

// Hands out references to the members, so `SetScrollbar` changes the settings by writing through
// the result.
UIScrollView::Bar UIScrollView::BarOf(int axis) {
    if (axis == 0) return {horizontalScrollbar, horizontalScrollbarVisibility, horizontalScrollbarSpacing};
    return {verticalScrollbar, verticalScrollbarVisibility, verticalScrollbarSpacing};
}

Delegate<void(float)> UIScrollView::BarListener(int axis) {
    return {this,
            axis == 0 ? &UIScrollView::SetHorizontalNormalizedPosition : &UIScrollView::SetVerticalNormalizedPosition};
}

void UIScrollView::ListenToBars(bool listen) {
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar> bar = BarOf(axis).widget;
        if (!bar) continue;
        listen ? bar->onValueChanged.Add(BarListener(axis)) : bar->onValueChanged.Remove(BarListener(axis));
    }
}

void UIScrollView::SetScrollbar(MotionType direction, const Ref<Scrollbar>& bar, ScrollbarVisibility visibility,
                                float spacing) {
    ListenToBars(false);
    const Bar settings = BarOf(static_cast<int>(direction));
    settings.widget = bar;
    settings.visibility = visibility;
    settings.spacing = spacing;
    // A disabled list stays unsubscribed here; `OnEnable` subscribes it later.
    ListenToBars(IsActiveAndEnabled());
    m_HasRebuiltLayout = false;
    Canvas::MarkLayoutDirty();
}

void UIScrollView::UpdateScrollbars(Vec2 offset) {
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar> bar = BarOf(axis).widget;
        if (!bar) continue;
        const float length = m_ContentBounds.Size()[axis];
        // A view of 100 over content of 400 gives a handle of 0.25; pulled 20 beyond its end, the
        // handle shrinks to 80 / 400 = 0.2.
        bar->SetSize(length > 0 ? Clamp01((m_ViewBounds.Size()[axis] - std::abs(offset[axis])) / length) : 1);
        bar->SetValue(NormalizedPosition()[axis], false);
    }
}

void UIScrollView::UpdateScrollbarVisibility() {
    for (const int axis : {0, 1}) {
        const Bar bar = BarOf(axis);
        if (bar.widget && bar.visibility != ScrollbarVisibility::Permanent) {
            bar.widget->Host().SetActive(NeedsScrolling(axis));
        }
    }
}

/// What that axis's bar takes from the viewport while it shows; 0 for a bar that leaves the viewport alone.
float UIScrollView::ExpansionRoom(int axis) {
    const auto isChild = [this](const Ref<Component>& part) {
        // A part that isn't set counts as a child, so a list with a single bar can still expand
        // its viewport.
        return !part || part->Host().RawTransform().RawParent() == &Host().RawTransform();
    };
    const Bar bar = BarOf(axis);
    const bool expands = bar.widget && bar.visibility == ScrollbarVisibility::AutoHideAndExpandViewport &&
                         isChild(viewport) && isChild(horizontalScrollbar) && isChild(verticalScrollbar);
    return expands ? bar.widget->GetRectTransform()->Size()[1 - axis] + bar.spacing : 0;
}

void UIScrollView::ApplyLayout() {
    // Crosswise on purpose: the vertical bar takes width and the horizontal one height.
    const Vec2 room{ExpansionRoom(1), ExpansionRoom(0)};
    if (!content || room == Vec2()) return;

    // Each bar that shows leaves less room, which may call for the other.
    Vec2 taken{};
    // The vertical axis is tested twice. In a 100 by 100 area with bars 10 thick, content 120 wide
    // and 95 high passes the first test, but the horizontal bar then leaves a height of 90, and
    // the second test makes room for the vertical bar.
    for (const int axis : {1, 0, 1}) {
        const float available = GetRectTransform()->Size()[axis] - taken[axis];
        if (content->Size()[axis] > available + kLeastMove) taken[1 - axis] = room[1 - axis];
    }
    viewport->SetAnchors(Vec2(0), Vec2(1));
    viewport->SetSizeDelta(-taken);
    viewport->SetAnchoredPosition({});
    UpdateBounds();

    for (const int axis : {0, 1}) {
        // No room means this axis's bar doesn't expand the viewport and may not even be set, so it
        // must be skipped before the widget is dereferenced.
        if (room[1 - axis] == 0) continue;
        RectTransform& track = *BarOf(axis).widget->GetRectTransform();
        const auto withAxis = [axis](Vec2 vector, float value) {
            vector[axis] = value;
            return vector;
        };
        track.SetAnchors(withAxis(track.AnchorMin(), 0), withAxis(track.AnchorMax(), 1));
        // Shortens the bar by what the other one takes, so the two don't overlap in the corner;
        // its thickness is left alone.
        track.SetSizeDelta(withAxis(track.SizeDelta(), -taken[axis]));
        track.SetAnchoredPosition(withAxis(track.AnchoredPosition(), 0));
    }
}

}  // namespace AssetsLobbyCoreApp
