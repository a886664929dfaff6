/*
 * Ties a node's life to that of its scene-object component. Creation records it, Init gives it an
 * id and takes in the children wired by the layout, and Dispose destroys the scene object. The
 * destructor covers components destroyed without a Dispose and hands their children to the root.
 */
#include "framework/tree/TreeNodeMono.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/extensions/ObjectListExtension.h"
#include "framework/tree/NodeRegistry.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/Runtime.h"

namespace KavriFramework {

TreeNodeMono::~TreeNodeMono() {
    if (Runtime::IsQuitting()) return;
    if (const Ref<ITreeNode> parent = Parent())
        ObjectListExtension::RemoveAllNullItem(TreeNodeLinks::Children(*parent));
    if (const Ref<TreeNodeRoot> root = Root()) {
        for (const Ref<ITreeNode>& child : ChildList())
            if (child) root->AddChildNode(child);
    }
    NodeRegistry::Get().DropDeadEntries();
    // After a Dispose that destroyed the node, DestructorBase has already reported it; a second
    // report would lower the count twice.
    if (!isDestructed && Id() > 0)
        NodeRegistry::NoteDestroyed(Id(), Type().Name(), fmt::format("{}({})", Type().Name(), Id()));
}

std::optional<std::string> TreeNodeMono::TemplatePathOf(std::string_view shortTypeName) {
    static constexpr std::pair<std::string_view, std::string_view> TemplatePathDic[] = {
        {"TextRenderToTexture", "TextRenderToTexture"},
        {"NetworkStatePanel", "UI/NetworkStatePanel"},
    };
    for (const auto& [typeName, path] : TemplatePathDic)
        if (typeName == shortTypeName) return std::string(path);
    return std::nullopt;
}

void TreeNodeMono::OnCreate() {
    ITreeNodeExtend::RecordNode(this);
}

bool TreeNodeMono::Init(const std::any& parameter) {
    // A repeated Init keeps the id, so the node is counted once.
    if (Id() <= 0) TreeNodeLinks::Id(*this) = ITreeNodeExtend::GetNewId();
    ITreeNode::Init(parameter);
    ObjectListExtension::DoAllListItem(dragMonoChildList, [this](const Ref<TreeNodeMono>& child) {
        // Passing false leaves the transforms as the layout placed them.
        ITreeNodeExtend::InitAndSetParent(child, this, false);
    });
    return true;
}

bool TreeNodeMono::Dispose(bool isForceClearAll) {
    ITreeNode::Dispose(isForceClearAll);
    if (IsAlive() && !isDestructed && (isForceClearAll || IsDisposeRemoveParent())) {
        // Set before the destruction starts, so that neither a nested Dispose nor the destructor
        // repeats these steps.
        isDestructed = true;
        Destroy(GetSceneObject());
        ITreeNodeExtend::DestructorBase(this);
    }
    return true;
}

std::string TreeNodeMono::NodeName() const {
    const std::lock_guard held(nodeNameLock);
    // The engine's name is read only on the main thread and while the component is alive.
    // Otherwise the stored copy serves, which is empty if no name was read before.
    if (MainThread::IsCurrent() && IsAlive()) nodeName = Name();
    return fmt::format("{}({} {})", nodeName, InstanceId(), Id());
}

bool TreeNodeMono::IsDragMonoChildListContains(const Ref<TreeNodeMono>& check) const {
    return check && std::ranges::count(dragMonoChildList, check) != 0;
}

}  // namespace KavriFramework
