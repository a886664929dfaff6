#pragma once

#include "platform/engine/canvas/Layout.h"
#include "platform/engine/canvas/Scrollbar.h"

namespace Kiln {

/// Moves `content` behind `viewport` by drag, wheel and scrollbars. The viewport is by default the child "Viewport",
/// or else its own object, and is given a mask when it has none; the content is the viewport's child "Content".
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    BOOST_DESCRIBE_NESTED_ENUM(MovementType, Unrestricted, Elastic, Clamped)

    /// 0 shows the content's left or bottom end, 1 its right or top end.
    Vec2 NormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< Seconds in which it springs back.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< What is left of the velocity after a second.
    float scrollSensitivity = 60;     ///< Units a wheel step.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    Vec2 velocity{};  ///< Units a second.

    /// Raised with the normalized position in each frame in which the content has moved.
    Event<void(Vec2)> onValueChanged;

    KILN_FIELDS(ScrollRect, Component, content, viewport, horizontal, vertical, movementType, elasticity, inertia,
                decelerationRate, scrollSensitivity, horizontalScrollbar, verticalScrollbar)

private:
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    bool IsUsable() const { return content && viewport; }
    void SetNormalizedPosition(int axis, float value);
    void MoveContent(Vec2 anchoredPosition);
    /// In the viewport's space, and at least as large as the viewport.
    Rect ContentBounds();
    /// The move that would bring the content back inside its limits if it stood at `anchoredPosition`.
    Vec2 OffsetAt(Vec2 anchoredPosition);
    void Coast(float deltaTime);
    void ReportChange();

    bool dragging = false;
    Vec2 dragStartPointer{};
    Vec2 dragStartPosition{};
    Vec2 previousPosition{};
    Rect reportedContent;
    Rect reportedView;
};

}  // namespace Kiln
