#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/engine/scene/ComponentType.h"
#include "platform/engine/scene/Transform.h"

namespace Kiln {

/// A named place in the scene that carries components. Destroying it destroys its components and children.
/// Main thread only.
class SceneObject final : public Object {
public:
    /// An active object: the last child of `parent`, or a root of the current scene.
    static Ref<SceneObject> Create(std::string name, const Ref<Transform>& parent = nullptr);

    /// The root of a tree outside any scene: a pattern for `Instantiate`, in which no hook ever runs.
    static Ref<SceneObject> CreateTemplate(std::string name);

    /// A copy of the tree, with the same name, local pose and `KILN_FIELDS`; references into the tree name the copy.
    /// It is placed before any hook runs.
    Ref<SceneObject> Clone(const Ref<Transform>& parent = nullptr) const;

    /// Copies each child into the scene as a root, all of them before any hook runs.
    void CloneChildrenAsRoots() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// The names from its root down, joined by "/".
    std::string HierarchyPath() const;

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }

    /// 0 to 31: the bit that cameras and rays test.
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    bool IsTemplate() const;

    /// Keeps it over scene changes for as long as it is a root.
    void MakePersistent() { persistent = true; }
    bool IsPersistent() const { return persistent; }

    Ref<Transform> GetTransform() const { return transform; }
    Transform& RawTransform() const { return *transform; }

    /// A descendant, active or not, by names joined with "/".
    Ref<SceneObject> Find(std::string_view path) const;

    /// On an active object, `OnCreate` and `OnEnable` run inside the call.
    Ref<Component> AddComponent(const ComponentType& type);
    template <class T>
    Ref<T> AddComponent() {
        return static_cast<T*>(AddComponent(ComponentType::Of<T>()).Get());
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        T* present = RawComponent<T>();
        return present ? Ref<T>(present) : AddComponent<T>();
    }

    /// In order of adding, the transform first. Invalid after a component is added or destroyed.
    std::span<Component* const> Components() const { return components; }

    /// The first that is a `T`. `T` may be any class or interface for this one.
    template <class T>
    T* RawComponent() const {
        for (Component* component : components) {
            if (T* match = dynamic_cast<T*>(component)) return match;
        }
        return nullptr;
    }
    template <class T>
    Ref<T> GetComponent() const {
        return RawComponent<T>();
    }

    /// Itself first, then depth first.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        VisitComponents(includeInactive, [&](Component& component) {
            if (T* match = dynamic_cast<T*>(&component)) found.push_back(match);
            return true;
        });
        return found;
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(includeInactive, [&](Component& component) { return !(found = dynamic_cast<T*>(&component)); });
        return found;
    }

    /// Itself first, then its ancestors.
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Transform* place = transform; place; place = place->RawParent()) {
            if (T* match = place->Host().RawComponent<T>()) return match;
        }
        return nullptr;
    }

    /// Walks the tree until `visit`, which must not change it, answers false. False when it did.
    bool VisitComponents(bool includeInactive, FunctionRef<bool(Component&)> visit) const;

protected:
    void OnTearDown() override;

private:
    friend class Component;
    friend class Transform;
    using Copies = std::vector<std::pair<const Object*, Object*>>;

    static SceneObject* Make(std::string name, Transform* parent, bool isTemplate);
    Component* Attach(const ComponentType& type);
    SceneObject* CopyTree(Transform* parent, Copies& copies) const;
    static void CopyFields(Copies& copies);
    void RefreshActivity();
    void PropagateActivity(std::vector<Ref<Component>>& changed);

    std::string name;
    std::string tag;
    Transform* transform = nullptr;
    std::vector<Component*> components;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool templateRoot = false;
    bool persistent = false;
    bool leaving = false;
};

/// `original->Clone(parent)`.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<Transform>& parent = nullptr);

/// Clones the component's object and gives the copy's `T`.
template <std::derived_from<Component> T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = nullptr) {
    return Instantiate(original->GetSceneObject(), parent)->template GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponent() const {
    return host->GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return host->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return host->GetComponentInParent<T>();
}

}  // namespace Kiln
