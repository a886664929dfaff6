#pragma once

#include <mutex>
#include <optional>

#include "framework/tree/ITreeNodeExtend.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// Base of nodes that are components of scene objects. Disposing one that is then detached destroys its scene object.
/// An override of `OnCreate` calls this one first.
class TreeNodeMono : public Component, public ITreeNode {
public:
    using Owner::GetLiveness;

    /// The children of a node that was destroyed undisposed pass to the root, and are disposed with its own.
    ~TreeNodeMono() override;

    /// The built-in template from which `ITreeNodeExtend::Create` clones a node of that class, if any.
    static std::optional<std::string> TemplatePathOf(std::string_view shortTypeName);

    template <class T>
    static const ComponentType& ComponentTypeOf() {
        return ComponentType::Of<T>();
    }

    void OnCreate() override;
    /// Takes an id, then attaches and initialises the nodes of `DragMonoChildList`.
    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// Any thread; off the main one, the scene object's name is the one last read.
    std::string NodeName() const final;
    const Owner& AsOwner() const final { return *this; }

    /// The nodes that the layout wires under this one.
    std::vector<Ref<TreeNodeMono>>& DragMonoChildList() { return dragMonoChildList; }
    virtual bool IsDragMonoChildListContains(const Ref<TreeNodeMono>& check) const;

private:
    std::vector<Ref<TreeNodeMono>> dragMonoChildList;
    mutable std::mutex nodeNameLock;
    mutable std::string nodeName;
    bool isDestructed = false;

    KILN_FIELDS(TreeNodeMono, Component, dragMonoChildList)
};

/// A scene-object node of which one is expected. `T` is the deriving class.
template <class T>
class TreeNodeMonoSingleton : public TreeNodeMono {
public:
    /// The last recorded node of exactly type `T`; never creates one.
    static Ref<T> Instance() { return ITreeNodeExtend::FindNode<T>(); }
};

}  // namespace KavriFramework
