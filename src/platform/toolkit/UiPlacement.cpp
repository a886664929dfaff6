/*
 * Keeps an object's logical place and derives from it, in `Repose`, the corner and scale at which
 * it is drawn. Pins only record a wish: `PinnedCorner` works out the corner, and `PlaceCorner`
 * applies it.
 */
#include "platform/toolkit/UiPlacement.h"

#include <algorithm>
#include <utility>

namespace Kiln {

bool UiPlacement::PlaceCorner(Vec2 corner) {
    const Vec2 wanted = corner + OriginInBox();
    // An unchanged position returns before `Repose`, so a display written directly survives.
    if (std::exchange(position, wanted) == wanted) return false;
    Repose();
    return true;
}

void UiPlacement::MoveAlong(UiAxis axis, float value) {
    pins[axis] = {};
    centred = false;
    position[axis] = value;
    Repose();
}

void UiPlacement::LetGoOfStretches(Vec2 wanted) {
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        // Must run before `Resize`, which would otherwise put the pins' size in place of the
        // wanted one.
        if (pins[axis].Stretches() && wanted[axis] != size[axis]) pins[axis].end.reset();
    }
}

bool UiPlacement::Resize(Vec2 wanted, std::optional<Vec2> parentSize) {
    wanted = glm::max(wanted, Vec2(0));
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        // In a parent 300 wide, pins of 20 and 30 give a width of 250.
        if (parentSize && pins[axis].Stretches())
            wanted[axis] = std::max((*parentSize)[axis] - *pins[axis].start - *pins[axis].end, 0.0f);
    }
    if (std::exchange(size, wanted) == wanted) return false;
    Repose();
    return true;
}

void UiPlacement::SetPins(UiAxis axis, const UiPins& value) {
    pins[axis] = value;
    centred = false;
}

void UiPlacement::SetPivot(Vec2 value, bool asOrigin) {
    pivot = value;
    pivotIsOrigin = asOrigin;
    Repose();
}

void UiPlacement::SetScale(Vec2 value) {
    scale = value;
    Repose();
}

void UiPlacement::SetRotation(float degrees) {
    rotation = degrees;
    Repose();
}

// The start pin wins over the end, and the end over the centre. With a slack of 200, an end of 30
// gives 170 and a centre of 10 gives 110.
Vec2 UiPlacement::PinnedCorner(Vec2 parentSize) const {
    Vec2 corner = position - OriginInBox();
    for (const UiAxis axis : {kUiHorizontal, kUiVertical}) {
        const UiPins& pin = pins[axis];
        const float slack = parentSize[axis] - size[axis];
        if (pin.start)
            corner[axis] = *pin.start;
        else if (pin.end)
            corner[axis] = slack - *pin.end;
        else if (pin.centre)
            corner[axis] = slack / 2 + *pin.centre;
    }
    return corner;
}

void UiPlacement::Repose() {
    const Vec2 pivotInBox = pivot * size;
    displayCorner = position - OriginInBox();
    // Keeps the pivot still: a width of 100 scaled by 2 about its middle shifts the corner by 50 -
    // 100 = -50.
    if (rotation != 0 || scale != Vec2(1))
        displayCorner += pivotInBox - UiMatrix::Pose({0, 0}, rotation, scale).Apply(pivotInBox);
    displayScale = scale;
}

UiMatrix UiPlacement::BoxToParent(Vec2 shift) const {
    return UiMatrix::Pose(displayCorner + offset + shift, rotation, displayScale);
}

}  // namespace Kiln
