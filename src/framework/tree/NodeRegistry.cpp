/*
 * Keeps the record of nodes: which exist, which still wait to run, which are disposed but not yet
 * destroyed, and the last one recorded of each type. RecordNode enters a node and takes a share in
 * its ownership; RunAllInitNodes later takes it off the waiting list and runs it. RemoveRecord
 * drops the entries and passes the ownership to a list that is emptied at the frame boundary, so a
 * node can be removed from inside its own calls. Ids, the count and the type look-up are behind a
 * lock, while the rest is for the main thread.
 */
#include "framework/tree/NodeRegistry.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "framework/extensions/ObjectListExtension.h"
#include "framework/tree/TreeNode.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {
namespace {

PerModule<NodeRegistry> registry;

}  // namespace

NodeRegistry::NodeRegistry() {
    FrameLoop::On(FramePhase::Boundary).Add({this, &NodeRegistry::ReleaseKept});
    // Nodes must go while the module state that their destructors use is still there.
    Background::OnShutdown({this, [this] {
                                // Clear moves the owners to the kept list, so ReleaseKept has to
                                // follow it to destroy the nodes.
                                Clear();
                                ReleaseKept();
                            }});
}

NodeRegistry& NodeRegistry::Get() {
    return *registry;
}

// A null node gives null too. For a plain node that no shared_ptr holds, shared_from_this throws.
std::shared_ptr<ITreeNode> NodeRegistry::Share(const Ref<ITreeNode>& node) {
    auto* plain = dynamic_cast<PlainTreeNode*>(node.Get());
    return plain ? plain->shared_from_this() : nullptr;
}

void NodeRegistry::NoteDestroyed(int id, const std::string& typeName, const std::string& nodeName) {
    // An id of 0 was never counted, so it must not lower the count. The second test keeps a late
    // destructor from creating a registry just to report to it.
    if (id <= 0 || !registry.IfCreated()) return;
    registry->disposeIdToInfoDic.erase(id);
    // CountMinus takes objLock itself, and the mutex is not recursive, so this must not be called
    // with the lock held.
    const int count = ITreeNodeExtend::CountMinus();
    ITreeNodeExtend::Log(fmt::format("[{}] ~DestructorBase() {} count:{}", typeName, nodeName, count));
    ITreeNodeExtend::LogAllNodes();
}

void NodeRegistry::DropDeadEntries() {
    std::erase_if(allTreeNodeSet, [](const auto& entry) { return !entry.first; });
}

// Destructors run here may hand over further objects. Swapping the list out first keeps them from
// changing it while it is cleared, and the loop goes on until nothing new arrives.
void NodeRegistry::ReleaseKept() {
    while (!keptUntilFrameEnd.empty()) std::exchange(keptUntilFrameEnd, {}).clear();
}

void NodeRegistry::Clear() {
    // Owners are handed over rather than dropped, so the nodes live on until the kept list is
    // released.
    for (auto& [node, owned] : std::exchange(allTreeNodeSet, {})) KeepUntilFrameEnd(std::move(owned));
    notRunningNodeList.clear();
    disposeIdToInfoDic.clear();
    const std::lock_guard held(objLock);
    typeToTreeNodeDic.clear();
}

void KeepUntilFrameEnd(std::shared_ptr<void> object) {
    if (object) registry->keptUntilFrameEnd.push_back(std::move(object));
}

namespace ITreeNodeExtend {

// The first id is 1, which leaves 0 to mean none. Ids are not reused when a node goes: after three
// nodes are made and one destroyed, the count is 2 and the next id is 4.
int GetNewId() {
    const std::lock_guard held(registry->objLock);
    ++registry->count;
    return ++registry->createId;
}

int CountMinus() {
    const std::lock_guard held(registry->objLock);
    return --registry->count;
}

int GetCount() {
    const std::lock_guard held(registry->objLock);
    return registry->count;
}

void ClearId() {
    const std::lock_guard held(registry->objLock);
    registry->createId = 0;
    registry->count = 0;
}

void RecordNode(const NodeRef& node) {
    // A node already in the set stops here, so it is not queued for a second run.
    if (!node || !registry->allTreeNodeSet.emplace(node, NodeRegistry::Share(node)).second) return;
    registry->notRunningNodeList.push_back(node);
    const ITreeNode& object = *node;
    const std::lock_guard held(registry->objLock);
    registry->typeToTreeNodeDic[typeid(object)] = node;
}

void RemoveRecord(const NodeRef& node, bool isDispose) {
    if (!node) return;
    // The argument may refer to an entry erased below.
    const NodeRef removed = node;
    // Must come before the erase, which may drop the last other owner.
    KeepUntilFrameEnd(NodeRegistry::Share(removed));
    registry->allTreeNodeSet.erase(removed);
    std::erase(registry->notRunningNodeList, removed);
    // A disposed node stays listed by name until NoteDestroyed removes it, so one that is still
    // held shows up in the dump.
    if (isDispose)
        registry->disposeIdToInfoDic[removed->Id()] = removed->NodeName();
    else
        registry->disposeIdToInfoDic.erase(removed->Id());
    const std::lock_guard held(registry->objLock);
    // Matches on the node, not the type, so removing an older node leaves a newer one of its type
    // to be found.
    std::erase_if(registry->typeToTreeNodeDic, [&](const auto& entry) { return entry.second == removed; });
}

void ClearRecordAllNodes() {
    registry->Clear();
}

NodeRef FindNode(const std::type_info& type) {
    const std::lock_guard held(registry->objLock);
    const auto found = registry->typeToTreeNodeDic.find(type);
    return found != registry->typeToTreeNodeDic.end() ? found->second : nullptr;
}

void RunAllInitNodes() {
    std::vector<NodeRef>& waiting = registry->notRunningNodeList;
    if (waiting.empty()) return;
    if (const NodeRef root = ITreeNode::Root(); root && root->IsInit && std::ranges::count(waiting, root) != 0) {
        root->Run();
        // Erased by value, as the run may have changed the list.
        std::erase(waiting, root);
    }
    // A node's run may add and remove others, so each search starts afresh.
    while (true) {
        ObjectListExtension::RemoveAllNullItem(waiting);
        const auto next = std::ranges::find_if(waiting, [](const NodeRef& node) { return node->IsInit; });
        if (next == waiting.end()) return;
        const NodeRef node = *next;
        // Taken off before it runs, so a node whose run fails is not tried again. Nodes not yet
        // initialised stay for a later call.
        waiting.erase(next);
        DebugManager::Guarded("RunAllInitNodes() " + node->NodeName() + ".Run() error:", [&] { node->Run(); });
    }
}

std::string GetAllNodesTip() {
    std::vector<std::string> lines;
    for (const auto& [node, owned] : registry->allTreeNodeSet)
        if (node) lines.push_back(ToSelfAndAllParentString(node));
    for (const auto& [id, name] : registry->disposeIdToInfoDic) lines.push_back(name);
    // Sorting the full paths makes the dump independent of the map's order.
    std::ranges::sort(lines);
    std::string tip = fmt::format("all nodes {}:\n", lines.size());
    for (const std::string& line : lines) tip += line + "\n";
    return tip;
}

void LogAllNodes() {
    // The dump walks all recorded nodes, so it is built only if both switches let it be shown.
    if (DebugManager::Switches().isLog && DebugManager::Switches().isLogPurple) Log(GetAllNodesTip());
}

}  // namespace ITreeNodeExtend
}  // namespace KavriFramework
