#include <optional>

#include "framework/extensions/TransformExtension.h"

namespace KavriFramework::TransformExtension {
namespace {

struct Quantity {
    Vec3 (*read)(const Transform&);
    void (*write)(Transform&, Vec3);
};

constexpr Quantity kPos{[](const Transform& t) { return t.Position(); },
                        [](Transform& t, Vec3 v) { t.SetPosition(v); }};
constexpr Quantity kLocalPos{[](const Transform& t) { return t.LocalPosition(); },
                             [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }};
constexpr Quantity kAngle{[](const Transform& t) { return ToEuler(t.Rotation()); },
                          [](Transform& t, Vec3 v) { t.SetRotation(FromEuler(v)); }};
constexpr Quantity kLocalAngle{[](const Transform& t) { return t.LocalEulerAngles(); },
                               [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }};
constexpr Quantity kLocalScale{[](const Transform& t) { return t.LocalScale(); },
                               [](Transform& t, Vec3 v) { t.SetLocalScale(v); }};

using Axis = std::optional<float>;

void SetAxes(const Ref<Transform>& transform, const Quantity& quantity, Axis x, Axis y, Axis z) {
    if (!transform) return;
    const Vec3 now = quantity.read(*transform);
    quantity.write(*transform, {x.value_or(now.x), y.value_or(now.y), z.value_or(now.z)});
}

void Move(const Ref<Transform>& transform, const Quantity& quantity, Vec3 delta) {
    if (transform) quantity.write(*transform, quantity.read(*transform) + delta);
}

}  // namespace

void SetPosX(const Ref<Transform>& transform, float x) {
    SetAxes(transform, kPos, x, {}, {});
}

void SetPosY(const Ref<Transform>& transform, float y) {
    SetAxes(transform, kPos, {}, y, {});
}

void SetPosZ(const Ref<Transform>& transform, float z) {
    SetAxes(transform, kPos, {}, {}, z);
}

void SetPosXY(const Ref<Transform>& transform, float x, float y) {
    SetAxes(transform, kPos, x, y, {});
}

void SetPosXZ(const Ref<Transform>& transform, float x, float z) {
    SetAxes(transform, kPos, x, {}, z);
}

void SetPosYZ(const Ref<Transform>& transform, float y, float z) {
    SetAxes(transform, kPos, {}, y, z);
}

void SetPosXZ(const Ref<Transform>& transform, Vec2 xz) {
    SetPosXZ(transform, xz.x, xz.y);
}

void MovePosX(const Ref<Transform>& transform, float dx) {
    Move(transform, kPos, {dx, 0, 0});
}

void MovePosY(const Ref<Transform>& transform, float dy) {
    Move(transform, kPos, {0, dy, 0});
}

void MovePosZ(const Ref<Transform>& transform, float dz) {
    Move(transform, kPos, {0, 0, dz});
}

void MovePosXZ(const Ref<Transform>& transform, float dx, float dz) {
    Move(transform, kPos, {dx, 0, dz});
}

void MovePosXZ(const Ref<Transform>& transform, Vec2 xz) {
    MovePosXZ(transform, xz.x, xz.y);
}

void SetLocalPosX(const Ref<Transform>& transform, float x) {
    SetAxes(transform, kLocalPos, x, {}, {});
}

void SetLocalPosY(const Ref<Transform>& transform, float y) {
    SetAxes(transform, kLocalPos, {}, y, {});
}

void SetLocalPosZ(const Ref<Transform>& transform, float z) {
    SetAxes(transform, kLocalPos, {}, {}, z);
}

void SetLocalPosXY(const Ref<Transform>& transform, float x, float y) {
    SetAxes(transform, kLocalPos, x, y, {});
}

void SetLocalPosXZ(const Ref<Transform>& transform, float x, float z) {
    SetAxes(transform, kLocalPos, x, {}, z);
}

void SetLocalPosYZ(const Ref<Transform>& transform, float y, float z) {
    SetAxes(transform, kLocalPos, {}, y, z);
}

void MoveLocalPosX(const Ref<Transform>& transform, float dx) {
    Move(transform, kLocalPos, {dx, 0, 0});
}

void MoveLocalPosY(const Ref<Transform>& transform, float dy) {
    Move(transform, kLocalPos, {0, dy, 0});
}

void MoveLocalPosZ(const Ref<Transform>& transform, float dz) {
    Move(transform, kLocalPos, {0, 0, dz});
}

void MoveLocalPosXZ(const Ref<Transform>& transform, float dx, float dz) {
    Move(transform, kLocalPos, {dx, 0, dz});
}

void SetAngleX(const Ref<Transform>& transform, float x) {
    SetAxes(transform, kAngle, x, {}, {});
}

void SetAngleY(const Ref<Transform>& transform, float y) {
    SetAxes(transform, kAngle, {}, y, {});
}

void SetAngleZ(const Ref<Transform>& transform, float z) {
    SetAxes(transform, kAngle, {}, {}, z);
}

void SetAngleXY(const Ref<Transform>& transform, float x, float y) {
    SetAxes(transform, kAngle, x, y, {});
}

void SetAngleXZ(const Ref<Transform>& transform, float x, float z) {
    SetAxes(transform, kAngle, x, {}, z);
}

void SetAngleYZ(const Ref<Transform>& transform, float y, float z) {
    SetAxes(transform, kAngle, {}, y, z);
}

void SetAngleXY(const Ref<Transform>& transform, float both) {
    SetAngleXY(transform, both, both);
}

void SetAngleXZ(const Ref<Transform>& transform, float both) {
    SetAngleXZ(transform, both, both);
}

void SetAngleYZ(const Ref<Transform>& transform, float both) {
    SetAngleYZ(transform, both, both);
}

void SetLocalAngleX(const Ref<Transform>& transform, float x) {
    SetAxes(transform, kLocalAngle, x, {}, {});
}

void SetLocalAngleY(const Ref<Transform>& transform, float y) {
    SetAxes(transform, kLocalAngle, {}, y, {});
}

void SetLocalAngleZ(const Ref<Transform>& transform, float z) {
    SetAxes(transform, kLocalAngle, {}, {}, z);
}

void SetLocalAngleXZ(const Ref<Transform>& transform, float x, float z) {
    SetAxes(transform, kLocalAngle, x, {}, z);
}

void SetLocalAngleXZ(const Ref<Transform>& transform, float both) {
    SetLocalAngleXZ(transform, both, both);
}

void SetLocalScaleX(const Ref<Transform>& transform, float x) {
    SetAxes(transform, kLocalScale, x, {}, {});
}

void SetLocalScaleY(const Ref<Transform>& transform, float y) {
    SetAxes(transform, kLocalScale, {}, y, {});
}

void SetLocalScaleZ(const Ref<Transform>& transform, float z) {
    SetAxes(transform, kLocalScale, {}, {}, z);
}

void SetLocalScaleXY(const Ref<Transform>& transform, float x, float y) {
    SetAxes(transform, kLocalScale, x, y, {});
}

void SetLocalScaleXZ(const Ref<Transform>& transform, float x, float z) {
    SetAxes(transform, kLocalScale, x, {}, z);
}

void SetLocalScaleYZ(const Ref<Transform>& transform, float y, float z) {
    SetAxes(transform, kLocalScale, {}, y, z);
}

void SetLocalScaleXY(const Ref<Transform>& transform, float both) {
    SetLocalScaleXY(transform, both, both);
}

void SetLocalScaleXZ(const Ref<Transform>& transform, float both) {
    SetLocalScaleXZ(transform, both, both);
}

}  // namespace KavriFramework::TransformExtension
