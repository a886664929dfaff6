#pragma once

#include <string_view>
#include <typeinfo>

#include "framework/tree/ITreeNode.h"
#include "platform/base/FunctionRef.h"

namespace Kiln {
struct ComponentType;
}

namespace KavriFramework {

class PlainTreeNode;
class TreeNodeMono;

/// A node class as a value: what is needed to make one at run time.
struct NodeType {
    template <class T>
    static NodeType Of() {
        if constexpr (requires { T::template ComponentTypeOf<T>(); })
            return {&typeid(T), &T::template ComponentTypeOf<T>(), nullptr};
        else
            return {&typeid(T), nullptr, []() -> std::shared_ptr<PlainTreeNode> { return std::make_shared<T>(); }};
    }

    bool operator==(const NodeType& other) const { return *info == *other.info; }

    const std::type_info* info;
    const ComponentType* component;                 ///< Of a scene-object node.
    std::shared_ptr<PlainTreeNode> (*construct)();  ///< Of a plain node.
};

/// What all nodes share: the registry, creation, attaching, ordered disposal, look-ups and dumps.
/// Main thread only, but for the counts and `FindNode`.
namespace ITreeNodeExtend {

using NodeRef = Ref<ITreeNode>;

int GetNewId();
int CountMinus();
/// Nodes that have taken an id and are not destroyed yet.
int GetCount();
void ClearId();

/// Harmless for a node that is recorded already. A plain node must be held by a `shared_ptr`.
void RecordNode(const NodeRef& node);
void RemoveRecord(const NodeRef& node, bool isDispose);
void ClearRecordAllNodes();

/// Makes a node, attaches it to `parent` (which may be empty) and initialises it. Empty on failure, which is logged.
NodeRef Create(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter = {});
NodeRef CreateSceneObjectNode(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter = {});
NodeRef CreateNomalNode(const NodeType& nodeType, const NodeRef& parent, const std::any& parameter = {});

template <class T>
Ref<T> Create(const NodeRef& parent, const std::any& parameter = {}) {
    return Create(NodeType::Of<T>(), parent, parameter).template As<T>();
}

template <class Value, class Type>
constexpr bool IsImplementType() {
    return std::is_base_of_v<Type, Value>;
}

/// Records, attaches and initialises a node that exists already. With `isSetTransformParent`, a scene-object node also
/// goes under its parent's scene object, keeping its local pose.
bool InitAndSetParent(const NodeRef& node, const NodeRef& parent, bool isSetTransformParent,
                      const std::any& parameter = {});
bool SetParentNode(const NodeRef& node, const NodeRef& parent);
bool ClearParentNode(const NodeRef& node);
bool AddChildNodeBase(const NodeRef& node, const NodeRef& child);
bool RemoveChildNodeBase(const NodeRef& node, const NodeRef& child);
void ClearAllChildNode(const NodeRef& node);

bool IsDisposeRemoveParentBase(const ITreeNode* node);
bool DisposeBase(const NodeRef& node, bool isForceClearAll);
/// Lowest `DisposeOrder` first. A child's failure is logged, and its siblings still go.
void DisposeAllChild(const NodeRef& node, bool isForceClearAll);
/// Highest `DisposeOrder` first; drops dead entries.
void SortChildListByDisposeOrder(const NodeRef& node);
void DestructorBase(const NodeRef& node);

bool ReadyBase(const NodeRef& node);
bool RunBase(const NodeRef& node);
/// Runs every initialised node that has not run yet, the root first, including those made meanwhile.
void RunAllInitNodes();

/// The last recorded node of exactly that type.
NodeRef FindNode(const std::type_info& type);

template <class T>
Ref<T> FindNode() {
    return FindNode(typeid(T)).As<T>();
}

/// The first child that is a `T`, or of a subclass.
template <class T>
Ref<T> FindDirectChild(const NodeRef& node, bool isFailCreate = false) {
    if (!node) return nullptr;
    for (const NodeRef& child : node->ChildList())
        if (Ref<T> match = child.As<T>()) return match;
    return isFailCreate ? Create<T>(node) : nullptr;
}

/// The nearest ancestor that is a `T`, or of a subclass.
template <class T>
Ref<T> FindNodeFromParent(const NodeRef& node) {
    for (NodeRef ancestor = node ? node->Parent() : nullptr; ancestor; ancestor = ancestor->Parent())
        if (Ref<T> match = ancestor.As<T>()) return match;
    return nullptr;
}

/// The first descendant of exactly that type, depth first.
NodeRef FindNodeFromAllChild(const NodeRef& node, const std::type_info& type);

template <class T>
Ref<T> FindNodeFromAllChild(const NodeRef& node) {
    return FindNodeFromAllChild(node, typeid(T)).As<T>();
}

std::string ToSelfBaseString(const NodeRef& node);
std::string ToStringBase(const NodeRef& node);
std::string ToSelfAndAllParentString(const NodeRef& node);
std::string ToSelfAndAllChildString(const NodeRef& node);
/// Every recorded node, and those that are disposed but still held: where to look for a leak.
std::string GetAllNodesTip();
void LogAllNodes();

/// The purple channel, and the error log.
void Log(std::string_view text);
void LogError(std::string_view text);

/// The root, for a caller on the main thread; otherwise empty.
NodeRef RootOnMainThread();

}  // namespace ITreeNodeExtend

template <class T>
Ref<T> RootManager() {
    if (const auto root = ITreeNodeExtend::RootOnMainThread()) return ITreeNodeExtend::FindDirectChild<T>(root, true);
    return ITreeNodeExtend::FindNode<T>();
}

/// Holds `object` until the frame ends, so that it may give up its last owner from inside one of its own calls.
void KeepUntilFrameEnd(std::shared_ptr<void> object);

}  // namespace KavriFramework
