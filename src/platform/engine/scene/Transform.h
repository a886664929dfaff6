#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace Kiln {

/// A scene object's place in the tree and in space. Every object has one; changing an active one asks for a redraw.
class Transform final : public Component {
public:
    Ref<Transform> Parent() const { return parent; }
    Transform* RawParent() const { return parent; }

    /// As its last child; null makes it a root of the scene. Its own descendant as parent throws.
    void SetParent(const Ref<Transform>& newParent, bool keepWorldPose = true);

    /// Whether the latest change of its parent kept the world pose rather than the local one.
    bool KeptWorldPose() const { return keptWorldPose; }

    /// Invalid after any change of the children: copy it first where the loop's body may make one.
    std::span<Transform* const> Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Ref<Transform> Child(int index) const;  ///< Throws when out of range.

    /// A descendant, active or not, by names joined with "/". Empty when there is none.
    Ref<Transform> Find(std::string_view path) const;

    /// True for itself as well.
    bool IsChildOf(const Transform& ancestor) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);  ///< Clamped.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    Vec3 LocalPosition() const { return position; }
    Quat LocalRotation() const { return rotation; }
    Vec3 LocalScale() const { return scale; }

    /// The angles last set, wrapped into [0, 360), or else those of the rotation.
    Vec3 LocalEulerAngles() const;

    void SetLocalPosition(Vec3 value);
    void SetLocalRotation(Quat value);
    void SetLocalEulerAngles(Vec3 degrees);
    void SetLocalScale(Vec3 value);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    void SetPosition(Vec3 value);
    void SetRotation(Quat value);

    /// Cached until it or an ancestor moves.
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class SceneObject;
    friend class Component;

    std::vector<Transform*>& Siblings() const;
    void Moved();
    void InvalidateWorld();
    void Attach(Transform* newParent);
    void Detach();
    void NotifyParentChanged();
    void NotifyChildrenChanged();

    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 position{0};
    Quat rotation = kNoRotation;
    Vec3 scale{1};
    std::optional<Vec3> eulerAngles;
    mutable Mat4 world{1};
    mutable bool worldValid = false;
    bool keptWorldPose = false;
};

}  // namespace Kiln
