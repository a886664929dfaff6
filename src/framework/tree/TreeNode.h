#pragma once

#include "framework/tree/ITreeNodeExtend.h"
#include "platform/base/Delegate.h"

namespace KavriFramework {

/// The part of a plain node that does not depend on its type. Its parent and the registry hold it; once it is disposed
/// and detached it is destroyed at the frame's end, or later if someone else holds a `shared_ptr` to it.
class PlainTreeNode : public Owner, public ITreeNode, public std::enable_shared_from_this<PlainTreeNode> {
public:
    using Owner::GetLiveness;

    ~PlainTreeNode() override;

    std::string NodeName() const final;
    const Owner& AsOwner() const final { return *this; }

protected:
    explicit PlainTreeNode(const std::type_info& type);

private:
    const std::type_info& declaredType;
};

/// Base of nodes that are plain objects. `T` is the deriving class, and needs a public default constructor.
/// A manager of the root hides `Instance` with one that returns `RootManager<T>()`.
template <class T>
class TreeNode : public PlainTreeNode {
public:
    /// The last recorded node of exactly type `T`; never creates one.
    static Ref<T> Instance() { return ITreeNodeExtend::FindNode<T>(); }

    static Ref<T> Create(const Ref<ITreeNode>& parent, const std::any& parameter = {}) {
        return ITreeNodeExtend::Create<T>(parent, parameter);
    }

protected:
    TreeNode() : PlainTreeNode(typeid(T)) {}
};

}  // namespace KavriFramework
