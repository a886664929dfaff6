#pragma once

#include "lobby/rank/UIScrollView.h"
#include "platform/engine/canvas/ScrollRect.h"

namespace AssetsLobbyCoreApp {

/// Decides, by its first move, whether a drag over a list scrolls that list or turns the page. It stands after the
/// list's own scroll views on the same object.
class CommonRankDragHandler final : public Component,
                                    public IBeginDragHandler,
                                    public IDragHandler,
                                    public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    enum class Direction { Undecided, Horizontal, Vertical };

    void Decide(Vec2 move);
    void MoveStrip(float screenX);
    void StopSlowList();
    void SetListEnabled(bool value);
    void SetListInertia(bool value);

    Ref<ScrollRect> horizontalScrollView;

    // The list's scroll views, of either kind; both are optional.
    Ref<ScrollRect> verticalScrollView;
    Ref<UIScrollView> vScrollView;

    float needChangeOffsetX = 200;                ///< The shortest drag that turns the page, in screen points.
    float verticalScrollViewStopThreshold = 200;  ///< A list let go no faster than this stops at once.

    Direction direction = Direction::Undecided;
    Vec2 dragStartPosition{};
    Vec2 lastDragPosition{};

    KILN_FIELDS(CommonRankDragHandler, Component, horizontalScrollView, verticalScrollView, vScrollView,
                needChangeOffsetX, verticalScrollViewStopThreshold)
};

}  // namespace AssetsLobbyCoreApp
