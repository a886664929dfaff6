/*
 * Shares one drag between a strip that moves sideways and a list that scrolls up and down. The
 * first movement that isn't zero fixes the direction until the next drag begins, and the view that
 * lost is disabled until the drag ends. A sideways drag moves the strip by hand and ends with a
 * message that carries the page step: -1, 0 or 1.
 */
#include "lobby/rank/CommonRankDragHandler.h"

#include <algorithm>
#include <cmath>

#include "framework/messaging/MessageCenter.h"
#include "lobby/rank/CommonRankCanvas.h"

namespace AssetsLobbyCoreApp {

void CommonRankDragHandler::OnBeginDrag(PointerEventData& eventData) {
    direction = Direction::Undecided;
    dragStartPosition = lastDragPosition = eventData.position;
    // StopSlowList may have switched inertia off at the end of the last drag.
    SetListInertia(true);
}

void CommonRankDragHandler::OnDrag(PointerEventData& eventData) {
    const Vec2 move = eventData.position - dragStartPosition;
    if (move == Vec2()) return;
    if (direction == Direction::Undecided) Decide(move);
    if (direction != Direction::Horizontal) return;

    MessageCenter::Instance()->SendMessage(CommonRankCanvas::OnStartDragHorizontalScrollView, Ref(this));
    MoveStrip(eventData.position.x - lastDragPosition.x);
    lastDragPosition = eventData.position;
}

void CommonRankDragHandler::Decide(Vec2 move) {
    // An exact diagonal counts as vertical, because sideways has to be strictly larger.
    if (std::abs(move.x) > std::abs(move.y)) {
        direction = Direction::Horizontal;
        SetListEnabled(false);
    } else {
        direction = Direction::Vertical;
        horizontalScrollView->SetEnabled(false);
    }
}

void CommonRankDragHandler::MoveStrip(float screenX) {
    // Dragging right lowers the position: with content 4000 wide, a move of 400 takes 0.1 off it.
    const float place =
        horizontalScrollView->NormalizedPosition().x - screenX / horizontalScrollView->content->Size().x;
    horizontalScrollView->SetHorizontalNormalizedPosition(std::clamp(place, 0.0F, 1.0F));
}

void CommonRankDragHandler::OnEndDrag(PointerEventData& eventData) {
    // Both views come back whatever the direction was, even if the drag ended undecided.
    SetListEnabled(true);
    horizontalScrollView->SetEnabled(true);
    if (direction == Direction::Vertical) StopSlowList();
    if (direction != Direction::Horizontal) return;

    horizontalScrollView->StopMovement();
    const float distance = eventData.position.x - dragStartPosition.x;
    int step = 0;
    // With a threshold of 200, a distance of -250 gives 1, 250 gives -1 and 150 gives 0. The step
    // of 0 is sent too.
    if (std::abs(distance) >= needChangeOffsetX) step = distance > 0 ? -1 : 1;
    MessageCenter::Instance()->SendMessage(CommonRankCanvas::OnLoopListScroll, Ref(this), {}, step);
}

void CommonRankDragHandler::StopSlowList() {
    if (!verticalScrollView && !vScrollView) return;
    const float speed = std::abs(verticalScrollView ? verticalScrollView->velocity.y : vScrollView->velocity.y);
    if (speed > verticalScrollViewStopThreshold) return;
    SetListInertia(false);
    if (verticalScrollView) verticalScrollView->StopMovement();
}

void CommonRankDragHandler::SetListEnabled(bool value) {
    if (verticalScrollView) verticalScrollView->SetEnabled(value);
    if (vScrollView) vScrollView->SetEnabled(value);
}

void CommonRankDragHandler::SetListInertia(bool value) {
    if (verticalScrollView) verticalScrollView->inertia = value;
    if (vScrollView) vScrollView->inertia = value;
}

}  // namespace AssetsLobbyCoreApp
