#pragma once

#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "framework/tree/ITreeNode.h"
#include "platform/base/Delegate.h"

// Internal to the object tree.
namespace KavriFramework {

/// Access to the links that only the tree's own services may change.
struct TreeNodeLinks {
    static int& Id(ITreeNode& node) { return node.id; }
    static Ref<ITreeNode>& Parent(ITreeNode& node) { return node.parentNode; }
    static auto& Children(ITreeNode& node) { return node.childNodes; }
    static auto& OwnedChildren(ITreeNode& node) { return node.ownedChildNodes; }
};

struct NodeRegistry : Owner {
    NodeRegistry();

    static NodeRegistry& Get();

    /// What keeps a plain node alive; null for a scene-object node.
    static std::shared_ptr<ITreeNode> Share(const Ref<ITreeNode>& node);
    /// The step after which a node no longer counts as alive. It takes texts, because a destructor calls it.
    static void NoteDestroyed(int id, const std::string& typeName, const std::string& nodeName);

    void DropDeadEntries();
    void ReleaseKept();
    void Clear();

    /// Guards the three members below it; the others belong to the main thread.
    std::mutex objLock;
    int createId = 0;
    int count = 0;
    std::unordered_map<std::type_index, Ref<ITreeNode>> typeToTreeNodeDic;

    std::unordered_map<Ref<ITreeNode>, std::shared_ptr<ITreeNode>> allTreeNodeSet;
    std::vector<Ref<ITreeNode>> notRunningNodeList;
    std::map<int, std::string> disposeIdToInfoDic;
    std::vector<std::shared_ptr<void>> keptUntilFrameEnd;
};

}  // namespace KavriFramework
