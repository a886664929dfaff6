/*
 * Gives tree nodes their default life cycle, and passes disposal and child changes on to
 * ITreeNodeExtend, so that overrides can add to them.
 */
#include "framework/tree/ITreeNode.h"

#include <fmt/format.h>

#include "framework/tree/TreeNodeRoot.h"

namespace KavriFramework {

Ref<TreeNodeRoot> ITreeNode::Root() {
    return TreeNodeRoot::Instance();
}

bool ITreeNode::IsDisposeRemoveParent() const {
    return ITreeNodeExtend::IsDisposeRemoveParentBase(this);
}

bool ITreeNode::Init(const std::any& /*parameter*/) {
    ITreeNodeExtend::Log(fmt::format("{} Init() count:{}", NodeName(), ITreeNodeExtend::GetCount()));
    return true;
}

bool ITreeNode::Ready() {
    return true;
}

// Ready is reached only through this call, so an override of Run has to call it or this base
// version.
bool ITreeNode::Run() {
    return Ready();
}

bool ITreeNode::Dispose(bool isForceClearAll) {
    return ITreeNodeExtend::DisposeBase(this, isForceClearAll);
}

bool ITreeNode::AddChildNode(const Ref<ITreeNode>& child) {
    return ITreeNodeExtend::AddChildNodeBase(this, child);
}

bool ITreeNode::RemoveChildNode(const Ref<ITreeNode>& child) {
    return ITreeNodeExtend::RemoveChildNodeBase(this, child);
}

}  // namespace KavriFramework
