/*
 * Keeps a rectangle and its object's local position in step with the parent's rectangle. Setters
 * store a field and call Resolve, which moves the position, recomputes the rectangle and passes a
 * change on to the children. Readers resolve first if that has never happened. The local position
 * is the lasting record of placement, and the anchored position is derived from it on demand. The
 * conversions to and from the screen build on the resolved rectangle.
 */
#include "platform/engine/canvas/RectTransform.h"

#include <cmath>

#include "platform/engine/canvas/Canvas.h"

namespace Kiln {
namespace {

Rect BoxAround(const std::array<Vec3, 4>& points, FunctionRef<Vec2(Vec3)> map) {
    // Starting from a mapped point, not from zero, keeps the origin out of the box.
    Vec2 least = map(points[0]);
    Vec2 greatest = least;
    for (const Vec3& point : std::span(points).subspan(1)) {
        const Vec2 mapped = map(point);
        least = glm::min(least, mapped);
        greatest = glm::max(greatest, mapped);
    }
    return Rect::FromCorners(least, greatest);
}

}  // namespace

Ref<RectTransform> RectTransform::Create(std::string name, const Ref<Transform>& parent) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    if (parent) object->SetLayer(parent->Host().Layer());
    return object->AddComponent<RectTransform>();
}

Vec2 RectTransform::AnchoredPosition() {
    EnsureResolved();
    // Taken from the Transform, so moves made there directly are included.
    return Vec2(Host().RawTransform().LocalPosition()) - anchorPoint;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Resolve();
}

void RectTransform::SetPivot(Vec2 value) {
    pivot = value;
    Resolve();
}

void RectTransform::SetSizeDelta(Vec2 value) {
    sizeDelta = value;
    Resolve();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    anchoredPosition = value;
    Resolve();
}

void RectTransform::SetSize(Vec2 value) {
    // The inverse of the sum in Resolve: to be 150 wide in a parent of 200 with anchors 0 and 1,
    // sizeDelta becomes -50.
    SetSizeDelta(value - ParentArea().Size() * (anchorMax - anchorMin));
}

void RectTransform::Stretch(Vec2 inset) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = -2.0f * inset;
    // The pivot shifts by its share of the lost size: an inset of 10 gives a sizeDelta of -20 and
    // an offset of 0 for a centred pivot, 10 for a pivot at 0.
    SetAnchoredPosition(inset + sizeDelta * pivot);
}

Rect RectTransform::GetRect() {
    EnsureResolved();
    return rect;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = Host().RawTransform().RawParent();
    return parent ? parent->Host().RawComponent<RectTransform>() : nullptr;
}

std::array<Vec3, 4> RectTransform::WorldCorners() {
    const Vec2 min = GetRect().Min();
    // `rect` may be read directly here because GetRect has just resolved it.
    const Vec2 max = rect.Max();
    const Transform& transform = Host().RawTransform();
    return {transform.TransformPoint({min, 0}), transform.TransformPoint({min.x, max.y, 0}),
            transform.TransformPoint({max, 0}), transform.TransformPoint({max.x, min.y, 0})};
}

Rect RectTransform::BoundsIn(const Transform& other) {
    const std::array<Vec3, 4> corners = WorldCorners();
    const Mat4 toOther = other.WorldToLocal();
    return BoxAround(corners, [&](Vec3 world) { return Vec2(toOther * Vec4(world, 1)); });
}

Rect RectTransform::ScreenBounds(const Ref<Camera>& camera) {
    return BoxAround(WorldCorners(),
                     [&](Vec3 world) { return Vec2(camera ? camera->WorldToScreenPoint(world) : world); });
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screenPoint, const Ref<Camera>& camera) {
    EnsureResolved();
    const Ray sight = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vec3(screenPoint, 0)};

    // Solves origin + x * right + y * up = a point of the ray. The scale along Z, which may be zero, plays no part.
    const Mat4& toWorld = Host().RawTransform().LocalToWorld();
    const Vec3 right = toWorld[0], up = toWorld[1];
    const Vec3 offset = sight.origin - Vec3(toWorld[3]);
    const Vec3 acrossUp = glm::cross(up, sight.direction);
    const Vec3 acrossRight = glm::cross(sight.direction, right);
    // When the plane is seen edge on or has no scale the divisor is zero, and the result is
    // infinite or not a number, which the next check turns into no hit.
    const Vec2 local = Vec2(glm::dot(offset, acrossUp), glm::dot(offset, acrossRight)) / glm::dot(right, acrossUp);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    return local;
}

std::optional<Vec3> RectTransform::ScreenToWorld(Vec2 screenPoint, const Ref<Camera>& camera) {
    const std::optional<Vec2> local = ScreenToLocal(screenPoint, camera);
    if (!local) return std::nullopt;
    return Host().RawTransform().TransformPoint({*local, 0});
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint, const Ref<Camera>& camera) {
    const std::optional<Vec2> local = ScreenToLocal(screenPoint, camera);
    return local && rect.Contains(*local);
}

void RectTransform::OnCreate() {
    EnsureResolved();
}

void RectTransform::OnParentChanged() {
    const Transform& transform = Host().RawTransform();
    // When the world pose was kept, size and place must survive the new parent. Taking over its
    // anchor point first makes Resolve see no movement, and sizeDelta is recomputed for its size:
    // a width of 100 stretched across 400 becomes -300. Otherwise the old offset and sizeDelta
    // apply to the new parent.
    if (resolved && transform.Parent() != resolvedParent && transform.KeptWorldPose()) {
        const Rect parent = ParentArea();
        anchorPoint = AnchorPointIn(parent);
        sizeDelta = rect.Size() - parent.Size() * (anchorMax - anchorMin);
    }
    if (resolved) Resolve();
}

void RectTransform::Resolve() {
    const Rect parent = ParentArea();
    Transform& transform = Host().RawTransform();
    const Vec2 newAnchorPoint = AnchorPointIn(parent);
    const Vec3 position = transform.LocalPosition();
    // A pending anchored position wins; otherwise the present offset is carried along. If the
    // anchor point goes from 0 to 50, a local x of 10 becomes 60.
    if (anchoredPosition || newAnchorPoint != anchorPoint) {
        const Vec2 offset = anchoredPosition.value_or(Vec2(position) - anchorPoint);
        transform.SetLocalPosition({newAnchorPoint + offset, position.z});
    }
    anchoredPosition.reset();
    anchorPoint = newAnchorPoint;
    resolvedParent = transform.Parent();

    const Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
    const Rect newRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Children depend on this rectangle, not on its position, so the descent can end here when it
    // is unchanged.
    if (resolved && newRect == rect) return;
    // Must be set, along with `rect`, before the children resolve: they ask this object for its
    // rectangle, and would otherwise start Resolve again.
    resolved = true;
    rect = newRect;
    Canvas::MarkLayoutDirty();
    for (int index = 0; index < transform.ChildCount(); ++index) {
        if (auto* child = transform.Children()[index]->Host().RawComponent<RectTransform>()) child->Resolve();
    }
    // Raised last, so handlers find the children already adjusted.
    onResized.Raise();
}

void RectTransform::EnsureResolved() {
    if (!resolved) Resolve();
}

Rect RectTransform::ParentArea() const {
    RectTransform* parent = ParentRect();
    // GetRect resolves an unresolved parent first. Without a parent rectangle the area is empty,
    // so the size is sizeDelta alone.
    return parent ? parent->GetRect() : Rect();
}

Vec2 RectTransform::AnchorPointIn(const Rect& parent) const {
    // With anchors 0.5 and 1 and a centred pivot, a parent from -100 to 100 gives -100 + 200 *
    // 0.75 = 50.
    return parent.Min() + parent.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

}  // namespace Kiln
