/*
 * Keeps each object's place among its siblings and its local pose, and derives the world pose from
 * the chain of parents. Setters store local values and call `Moved`, which drops the cached
 * matrices of the whole subtree; `LocalToWorld` rebuilds them when asked. Tree changes go through
 * `Attach` and `Detach` or `SetSiblingIndex`, which raise `structureVersion`. Hooks are called
 * only once the tree and the pose are in their new state.
 */
#include "platform/engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneState.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

/// An axis that is scaled to nothing cannot be undone; `fallback` stands for it.
Vec3 DivideByScale(Vec3 value, Vec3 scale, Vec3 fallback) {
    for (int axis = 0; axis < 3; ++axis) value[axis] = scale[axis] == 0 ? fallback[axis] : value[axis] / scale[axis];
    return value;
}

}  // namespace

void Transform::SetParent(const Ref<Transform>& newParent, bool keepWorldPose) {
    Transform* target = newParent.Get();
    if (target == parent || Host().leaving) return;
    // `IsChildOf` is true for the object itself too, so this also refuses making it its own
    // parent. A cycle would make the recursions over `parent` endless.
    if (target && target->IsChildOf(*this)) throw std::logic_error(Name() + " cannot become its own descendant");
    // The world pose has to be read before `Detach`, which clears the parent it depends on.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    Transform* oldParent = parent;
    Detach();
    // Cleared only after `Detach`, because `Siblings` uses this flag to choose the list the object
    // is removed from.
    Host().templateRoot = false;
    Attach(target);
    keptWorldPose = keepWorldPose;
    if (keepWorldPose) {
        SetPosition(worldPosition);
        // Setting an unchanged rotation could alter it by rounding, and would then discard the
        // stored Euler angles.
        if (Rotation() != worldRotation) SetRotation(worldRotation);
        // A world scale of 2 under a parent scaled by 4 gives a local 0.5. On an axis where the
        // parent's scale is 0, the local scale stays as it was.
        SetLocalScale(parent ? DivideByScale(worldScale, parent->LossyScale(), scale) : worldScale);
    }
    NotifyParentChanged();
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (target) target->NotifyChildrenChanged();
    Host().RefreshActivity();
}

Ref<Transform> Transform::Child(int index) const {
    return children.at(static_cast<std::size_t>(index));
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (Transform* child : children) {
        if (child->Name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        // When this child lacks the rest of the path, the search goes on with the next sibling of
        // the same name.
        if (Ref<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

int Transform::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    index = std::clamp(index, 0, std::max(static_cast<int>(siblings.size()) - 1, 0));
    if (Host().leaving || index == SiblingIndex()) return;
    // The index counts positions after the removal: in [A, B, C], moving A to 2 leaves [B, C] and
    // then gives [B, C, A].
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + index, this);
    ++SceneState::Get().structureVersion;
    Moved();
    if (parent) parent->NotifyChildrenChanged();
}

Vec3 Transform::LocalEulerAngles() const {
    return eulerAngles ? *eulerAngles : ToEuler(rotation);
}

void Transform::SetLocalPosition(Vec3 value) {
    if (std::exchange(position, value) != value) Moved();
}

void Transform::SetLocalRotation(Quat value) {
    if (std::exchange(rotation, value) == value) return;
    eulerAngles.reset();
    Moved();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(FromEuler(degrees));
    // Stored after the call, since `SetLocalRotation` clears the angles when the rotation changes.
    // Thus 370 reads back as 10, and not as whatever the quaternion would convert to.
    eulerAngles = Vec3(WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z));
}

void Transform::SetLocalScale(Vec3 value) {
    if (std::exchange(scale, value) != value) Moved();
}

Vec3 Transform::Position() const {
    return LocalToWorld()[3];
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * rotation : rotation;
}

// Multiplies axis by axis and ignores the rotations in between, so it is only approximate under a
// rotated child of an unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * scale : scale;
}

void Transform::SetPosition(Vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(Quat value) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

const Mat4& Transform::LocalToWorld() const {
    if (!worldValid) {
        Mat4 local = glm::mat4_cast(rotation);
        // Scaling the columns of the rotation applies scale first, then rotation, then the
        // translation in column 3.
        for (int axis = 0; axis < 3; ++axis) local[axis] *= scale[axis];
        local[3] = Vec4(position, 1);
        // Asking the parent validates all ancestors as well, which is the rule `InvalidateWorld`
        // relies on to stop early.
        world = parent ? parent->LocalToWorld() * local : local;
        worldValid = true;
    }
    return world;
}

Mat4 Transform::WorldToLocal() const {
    // Undoes translation, rotation and scale in that order. An axis scaled to 0 maps to 0 instead
    // of dividing by it.
    const Mat4 own = glm::scale(Mat4(1), DivideByScale(Vec3(1), scale, Vec3(0))) *
                     glm::translate(glm::mat4_cast(glm::inverse(rotation)), -position);
    return parent ? own * parent->WorldToLocal() : own;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return LocalToWorld() * Vec4(local, 1);
}

Vec3 Transform::InverseTransformPoint(Vec3 point) const {
    // The outermost ancestor is undone first. For a root at x = 10 with scale 2 and no rotation, a
    // world x of 14 becomes (14 - 10) / 2 = 2.
    if (parent) point = parent->InverseTransformPoint(point);
    return DivideByScale(glm::inverse(rotation) * (point - position), scale, Vec3(0));
}

// The answer depends on `parent` and `templateRoot`, so both must still describe the list the
// object is in when it is to be removed.
std::vector<Transform*>& Transform::Siblings() const {
    if (parent) return parent->children;
    return Host().templateRoot ? SceneState::Get().templates : SceneState::Get().roots;
}

void Transform::Moved() {
    InvalidateWorld();
    if (Host().activeInHierarchy) Screen::RequestRedraw();
}

void Transform::InvalidateWorld() {
    // A valid matrix implies valid ancestors, so below an invalid one there is nothing to do.
    if (!std::exchange(worldValid, false)) return;
    for (Transform* child : children) child->InvalidateWorld();
}

void Transform::Attach(Transform* newParent) {
    parent = newParent;
    Siblings().push_back(this);
    ++SceneState::Get().structureVersion;
    Moved();
}

void Transform::Detach() {
    auto& siblings = Siblings();
    const auto found = std::find(siblings.rbegin(), siblings.rend(), this);
    // `base()` of a reverse iterator points one element further on, hence the `std::next` to erase
    // the one found.
    if (found != siblings.rend()) siblings.erase(std::next(found).base());
    parent = nullptr;
    ++SceneState::Get().structureVersion;
}

void Transform::NotifyParentChanged() {
    // Reaches the descendants too, inactive ones included, since their chain of parents has
    // changed as well.
    for (const Ref<Component>& component : Host().GetComponentsInChildren<Component>(true)) {
        if (component) RunHook(*component, "OnParentChanged", [&] { component->OnParentChanged(); });
    }
}

// `leaving` is tested before each call, so the round ends as soon as a hook sets the object on its
// way out.
void Transform::NotifyChildrenChanged() {
    const std::vector<Component*>& components = Host().components;
    // By index: a hook may add a component.
    for (std::size_t index = 1; !Host().leaving && index < components.size(); ++index) {
        Component& component = *components[index];
        RunHook(component, "OnChildrenChanged", [&] { component.OnChildrenChanged(); });
    }
}

}  // namespace Kiln
