#pragma once

#include <array>
#include <optional>

#include "platform/base/Event.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {

class Camera;

/// A rectangle, sized and placed against that of the parent object. It stands beside the object's `Transform`, whose
/// local position is where the pivot is: either may be used to move it. Y is up; anchors and the pivot are fractions
/// from the bottom left. Screen points are pixels from the bottom left, and a null camera means an overlay canvas.
class RectTransform final : public Component {
public:
    /// A new object with a centred rectangle of 100 x 100.
    static Ref<RectTransform> Create(std::string name, const Ref<Transform>& parent);

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    /// What its size exceeds the span of its anchors by: the size itself where the anchors coincide.
    Vec2 SizeDelta() const { return sizeDelta; }
    /// The pivot's offset from the anchors.
    Vec2 AnchoredPosition();

    /// These keep the anchored position.
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    /// The resulting size, whatever the anchors.
    void SetSize(Vec2 value);
    void SetWidth(float value) { SetSize({value, Size().y}); }
    void SetHeight(float value) { SetSize({Size().x, value}); }
    /// Fills the parent, but for `inset` on each side.
    void Stretch(Vec2 inset = {});

    /// In its own space, where the pivot is the origin.
    Rect GetRect();
    Vec2 Size() { return GetRect().Size(); }
    /// The parent object's rect transform, if it has one.
    RectTransform* ParentRect() const;

    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners();
    /// The box around it in the space of `other`.
    Rect BoundsIn(const Transform& other);
    /// The box around it on the screen.
    Rect ScreenBounds(const Ref<Camera>& camera);

    /// Where the line of sight through the point meets its plane; none when it is seen edge on or has no scale.
    std::optional<Vec2> ScreenToLocal(Vec2 screenPoint, const Ref<Camera>& camera);
    std::optional<Vec3> ScreenToWorld(Vec2 screenPoint, const Ref<Camera>& camera);
    bool ContainsScreenPoint(Vec2 screenPoint, const Ref<Camera>& camera);

    /// Raised when the rectangle has changed, inside the call that changed it.
    Event<void()> onResized;

    void OnCreate() override;
    void OnParentChanged() override;

private:
    /// Brings the rectangle and the local position in line with the fields and the parent, and then the children.
    void Resolve();
    void EnsureResolved();
    Rect ParentArea() const;
    Vec2 AnchorPointIn(const Rect& parent) const;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100};
    /// Only until it has been turned into the local position.
    std::optional<Vec2> anchoredPosition;
    /// The point of the parent from which the local position was reckoned; when that moves, the position follows.
    Vec2 anchorPoint{0};

    Rect rect;
    Ref<Transform> resolvedParent;
    bool resolved = false;

    KILN_FIELDS(RectTransform, Component, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, anchorPoint)
};

}  // namespace Kiln
