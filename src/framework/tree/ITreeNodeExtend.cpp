/*
 * Builds, links, disposes and prints the nodes of the object tree. Creation runs through one
 * guarded path that records a node, attaches it to its parent and then initialises it. Linking
 * keeps three things in step: the child's parent link, the parent's child list and, for plain
 * nodes, the parent's list of owners. Disposal goes the other way: children first, then the node
 * is detached and taken out of the registry. Since these steps can change the lists being walked,
 * loops that dispose or detach children work on copies.
 */
#include "framework/tree/ITreeNodeExtend.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/ObjectListExtension.h"
#include "framework/tree/NodeRegistry.h"
#include "framework/tree/TreeNode.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/engine/assets/Resources.h"

namespace KavriFramework::ITreeNodeExtend {
namespace {

const std::type_info& TypeOf(const ITreeNode& node) {
    return typeid(node);
}

// Always returns false, so that a caller can log and refuse in one statement.
bool Refuse(const NodeRef& node, std::string_view operation, const NodeRef& child, std::string_view reason) {
    Log(fmt::format("{} {}({}) fail:{}", ToStringBase(node), operation, ToStringBase(child), reason));
    return false;
}

bool CanBeChild(const NodeRef& node, std::string_view operation, const NodeRef& child) {
    if (child == node) return Refuse(node, operation, child, "this == child");
    return child || Refuse(node, operation, child, "child is null");
}

// Starts at the parent, so a node does not count as its own ancestor.
bool IsAncestor(const NodeRef& candidate, const NodeRef& node) {
    for (NodeRef ancestor = node->Parent(); ancestor; ancestor = ancestor->Parent())
        if (ancestor == candidate) return true;
    return false;
}

// Returns a copy without empty entries; callers may attach or detach children while walking it.
std::vector<NodeRef> LiveChildren(const NodeRef& node) {
    std::vector<NodeRef> children = node->ChildList();
    ObjectListExtension::RemoveAllNullItem(children);
    return children;
}

// A class with a template is cloned from it: NetworkStatePanel comes from UI/NetworkStatePanel.
// Any other class gets a new scene object, named after the class, with the component added.
Ref<TreeNodeMono> MakeSceneObjectNode(const NodeType& nodeType) {
    const std::string name = ShortTypeName(*nodeType.info);
    const std::optional<std::string> templatePath = TreeNodeMono::TemplatePathOf(name);
    if (!templatePath) return SceneObject::Create(name)->AddComponent(*nodeType.component).As<TreeNodeMono>();

    const Ref<SceneObject> pattern = Resources::Load<SceneObject>(*templatePath);
    // The template must itself carry a node component. Without one the result is null, which
    // InitAndSetParent turns down, so the caller gets an empty node.
    if (pattern && pattern->GetComponent<TreeNodeMono>()) return pattern->Clone()->GetComponent<TreeNodeMono>();
    Log("CreateSceneObjectNode() fail:the template " + *templatePath + " is missing");
    return nullptr;
}

NodeRef CreateGuarded(std::string_view errorPrefix, const NodeRef& parent, const std::any& parameter,
                      FunctionRef<NodeRef()> make) {
    NodeRef created;
    DebugManager::Guarded(errorPrefix, [&] {
        // The result is set only after initialisation succeeds, so a node whose Init returns false
        // is not handed out.
        if (const NodeRef node = make(); InitAndSetParent(node, parent, true, parameter)) created = node;
    });
    return created;
}

}  // namespace

NodeRef Create(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter) {
    return nodeType.component ? CreateSceneObjectNode(nodeType, parent, parameter)
                              : CreateNomalNode(nodeType, parent, parameter);
}

NodeRef CreateSceneObjectNode(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter) {
    if (!nodeType.component) return nullptr;
    return CreateGuarded("CreateSceneObjectNode() error:", parent, parameter,
                         [&] { return MakeSceneObjectNode(nodeType); });
}

NodeRef CreateNomalNode(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter) {
    if (!nodeType.construct) return nullptr;
    return CreateGuarded("CreateNomalNode() error:", parent, parameter, [&] {
        const std::shared_ptr<PlainTreeNode> owned = nodeType.construct();
        const NodeRef node = owned.get();
        // Recording stores a shared owner in the registry. Without it, the local owner would be
        // the last one and the node would be destroyed on return.
        RecordNode(node);
        return node;
    });
}

// The order matters: Init runs with the node already recorded and its parent link set, so it can
// look up the tree. A refused attachment is logged but does not stop the initialisation.
bool InitAndSetParent(const NodeRef& node, const NodeRef& parent, bool isSetTransformParent,
                      const std::any& parameter) {
    if (!node) return false;
    ITreeNode& object = *node;
    RecordNode(node);
    if (parent) {
        SetParentNode(node, parent);
        const auto mono = node.As<TreeNodeMono>();
        const auto parentMono = parent.As<TreeNodeMono>();
        if (isSetTransformParent && mono && parentMono)
            mono->GetTransform()->SetParent(parentMono->GetTransform(), false);
    }
    if (!object.Init(parameter)) return false;
    // RunAllInitNodes picks only nodes with this flag, so one whose Init failed is not run.
    object.IsInit = true;
    return true;
}

bool SetParentNode(const NodeRef& node, const NodeRef& parent) {
    if (parent) return parent->AddChildNode(node);
    Log(fmt::format("{} SetParentNode() fail:parent is null", node ? ShortTypeName(TypeOf(*node)) : ""));
    return false;
}

bool ClearParentNode(const NodeRef& node) {
    const NodeRef parent = node->Parent();
    return parent ? parent->RemoveChildNode(node) : Refuse(node, "ClearParentNode", nullptr, "parent is null");
}

// All checks come before the first change, so a refused call leaves the tree as it was.
bool AddChildNodeBase(const NodeRef& node, const NodeRef& child) {
    if (!CanBeChild(node, "AddChildNode", child)) return false;
    if (child->Parent() == node) return Refuse(node, "AddChildNode", child, "child is already in childList");
    // Prevents cycles. If B is under A, adding A to B is refused; otherwise walks up the parents
    // would not end.
    if (IsAncestor(child, node)) return Refuse(node, "AddChildNode", child, "child is an ancestor");

    // The argument may be an element of the old parent's list.
    const NodeRef moved = child;
    // Detaching first keeps a node in one child list at a time.
    if (moved->Parent()) ClearParentNode(moved);
    // Share gives null for a scene-object node, so only plain nodes are owned through this list.
    if (auto owned = NodeRegistry::Share(moved)) TreeNodeLinks::OwnedChildren(*node).push_back(std::move(owned));
    TreeNodeLinks::Parent(*moved) = node;
    TreeNodeLinks::Children(*node).push_back(moved);
    return true;
}

bool RemoveChildNodeBase(const NodeRef& node, const NodeRef& child) {
    if (!CanBeChild(node, "RemoveChildNode", child)) return false;
    // The argument may be an element of the list that is about to be erased from, hence the copy.
    const NodeRef removed = child;
    if (std::erase(TreeNodeLinks::Children(*node), removed) == 0)
        return Refuse(node, "RemoveChildNode", removed, "child is not in childList");
    const std::shared_ptr<ITreeNode> owned = NodeRegistry::Share(removed);
    // The parent's owner may be the last lasting one. This hold lets callers further up the stack
    // go on using the node until the frame ends.
    KeepUntilFrameEnd(owned);
    std::erase(TreeNodeLinks::OwnedChildren(*node), owned);
    TreeNodeLinks::Parent(*removed) = nullptr;
    return true;
}

// Detaches the children, last one first, without disposing them.
void ClearAllChildNode(const NodeRef& node) {
    ObjectListExtension::ReverseDoAllListItem(LiveChildren(node),
                                              [&](const NodeRef& child) { node->RemoveChildNode(child); });
    Log(node->NodeName() + " ClearAllChildNode() success");
}

bool IsDisposeRemoveParentBase(const ITreeNode* node) {
    const Ref<TreeNodeRoot> root = ITreeNode::Root();
    if (!node || !node->Parent() || !root) return true;
    // A node whose exact type is in the root's initial set stays attached in a disposal that is
    // not forced.
    return std::ranges::none_of(root->InitTypeSet(), [&](const NodeType& type) { return *type.info == TypeOf(*node); });
}

bool DisposeBase(const NodeRef& node, bool isForceClearAll) {
    if (!node) return true;
    Log(fmt::format("{} DisposeBase() {}", node->NodeName(), node->DisposeOrder));
    DisposeAllChild(node, isForceClearAll);
    // The node is tested again because disposing its children may have ended it.
    if (node && node->Parent() && (isForceClearAll || node->IsDisposeRemoveParent())) {
        ClearParentNode(node);
        RemoveRecord(node, true);
    }
    return true;
}

void DisposeAllChild(const NodeRef& node, bool isForceClearAll) {
    if (!node || node->ChildList().empty()) return;
    // The list is sorted highest first and then walked backwards. Orders 3, 1, 2 become 3, 2, 1
    // and are disposed as 1, 2, 3; among equal orders, the child listed later goes first.
    SortChildListByDisposeOrder(node);
    const std::string name = node->NodeName();
    ObjectListExtension::ReverseDoAllListItem(LiveChildren(node), [&](const NodeRef& child) {
        // An earlier child's dispose may have taken this one already.
        if (child->Parent() != node) return;
        DebugManager::Guarded(fmt::format("{} DisposeAllChild() child {} dispose error:", name, child->NodeName()),
                              [&] {
                                  child->Dispose(isForceClearAll);
                                  // Puts back a child that is meant to stay but was detached by
                                  // its own dispose.
                                  if (!isForceClearAll && child && !child->IsDisposeRemoveParent())
                                      SetParentNode(child, node);
                              });
    });
}

void SortChildListByDisposeOrder(const NodeRef& node) {
    std::vector<NodeRef>& children = TreeNodeLinks::Children(*node);
    ObjectListExtension::RemoveAllNullItem(children);
    std::ranges::stable_sort(children, std::greater(), [](const NodeRef& child) { return child->DisposeOrder; });
}

void DestructorBase(const NodeRef& node) {
    if (!node) return;
    RemoveRecord(node, false);
    NodeRegistry::NoteDestroyed(node->Id(), ShortTypeName(TypeOf(*node)), node->NodeName());
}

bool ReadyBase(const NodeRef& /*node*/) {
    return true;
}

bool RunBase(const NodeRef& node) {
    return node->Ready();
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a second child that matches directly. The starting node itself is not tested.
NodeRef FindNodeFromAllChild(const NodeRef& node, const std::type_info& type) {
    if (!node) return nullptr;
    for (const NodeRef& child : node->ChildList()) {
        if (child && TypeOf(*child) == type) return child;
        if (NodeRef deeper = FindNodeFromAllChild(child, type)) return deeper;
    }
    return nullptr;
}

std::string ToSelfBaseString(const NodeRef& node) {
    return node ? node->NodeName() : std::string();
}

std::string ToStringBase(const NodeRef& node) {
    return ToSelfBaseString(node);
}

// Joins the names from the topmost ancestor down, as in root-panel-button.
std::string ToSelfAndAllParentString(const NodeRef& node) {
    if (!node || !node->Parent()) return ToSelfBaseString(node);
    return ToSelfAndAllParentString(node->Parent()) + "-" + node->NodeName();
}

// Each node that has children gets a line of its own. For A with children B and C, and D under C,
// the first line is "A child 2:B C " and the second "C child 1:D ".
std::string ToSelfAndAllChildString(const NodeRef& node) {
    if (!node) return {};
    std::string text = node->NodeName();
    const std::vector<NodeRef> children = LiveChildren(node);
    if (!children.empty()) text += fmt::format(" child {}:", children.size());
    for (const NodeRef& child : children) text += child->NodeName() + " ";
    for (const NodeRef& child : children)
        if (!LiveChildren(child).empty()) text += "\n" + ToSelfAndAllChildString(child);
    return text;
}

void Log(std::string_view text) {
    DebugManager::LogPurple(text);
}

void LogError(std::string_view text) {
    DebugManager::LogError(text);
}

// An empty result off the main thread sends RootManager to FindNode, which takes the registry's
// lock.
NodeRef RootOnMainThread() {
    return MainThread::IsCurrent() ? ITreeNode::Root() : nullptr;
}

}  // namespace KavriFramework::ITreeNodeExtend
