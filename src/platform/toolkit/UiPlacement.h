#pragma once

#include <array>
#include <optional>

#include "platform/toolkit/UiGeometry.h"

namespace Kiln {

/// Distances that an object keeps, along one axis, from its parent's edges or centre.
struct UiPins {
    bool Any() const { return start || end || centre; }
    bool Stretches() const { return start && end; }
    bool operator==(const UiPins&) const = default;

    std::optional<float> start;
    std::optional<float> end;
    std::optional<float> centre;
};

/// Where an object stands in its parent and how it is drawn there, with the rules by which a change of one of them
/// changes the others. An object holds one; the place where it will rest is worked out on copies by the same rules, so
/// the two cannot differ. Lengths are root units; y points down.
struct UiPlacement {
    Vec2 OriginInBox() const { return pivotIsOrigin ? pivot * size : Vec2(0); }
    bool IsPinned() const { return pins[0].Any() || pins[1].Any(); }

    /// Answers whether that moved it.
    bool PlaceCorner(Vec2 corner);

    /// Lets go of that axis's pins and of the centring.
    void MoveAlong(UiAxis axis, float value);

    /// The size asked for lets go of the far pin of each axis along which it stretches and the size changes.
    void LetGoOfStretches(Vec2 wanted);

    /// Takes the size asked for, never negative and between its pins where it stretches in a parent of `parentSize`.
    /// Answers whether the size changed.
    bool Resize(Vec2 wanted, std::optional<Vec2> parentSize);

    void SetPins(UiAxis axis, const UiPins& value);
    void SetPivot(Vec2 value, bool asOrigin);
    void SetScale(Vec2 value);
    void SetRotation(float degrees);

    /// The corner that its pins give it in a parent of that size; an axis without pins keeps its place.
    Vec2 PinnedCorner(Vec2 parentSize) const;

    /// The corner that keeps it in the middle of a parent of that size.
    Vec2 CentredCorner(Vec2 parentSize) const { return (parentSize - size) / 2.0f; }

    /// Draws it where its position, size, pivot, scale and rotation say, which undoes a display written directly.
    void Repose();

    /// From its box to its parent's, with `shift` (its groups') added to its offset.
    UiMatrix BoxToParent(Vec2 shift) const;

    Vec2 position{0};  ///< Of its top-left corner, or of its pivot when that is its origin.
    Vec2 size{0};
    Vec2 pivot{0.5f};
    Vec2 scale{1};
    Vec2 offset{0};
    float rotation = 0;  ///< Degrees, clockwise.
    std::array<UiPins, 2> pins;
    bool pivotIsOrigin = false;
    bool centred = false;  ///< It keeps to its parent's middle when that resizes.

    Vec2 displayCorner{0};  ///< Where its top-left corner is drawn.
    Vec2 displayScale{1};
};

}  // namespace Kiln
