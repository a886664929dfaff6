/*
 * Runs the life of the root node: it creates the core managers as its children, then each frame
 * calls a list of callbacks and drains a queue of one-off actions that other threads may fill. The
 * instance, the queue and the connection table sit in one shared block under one lock, while the
 * callback lists have no lock and belong to the main thread. OnCreate publishes the instance and
 * opens the queue, Init builds the managers and the list, and Ready subscribes to the connection
 * messages. A forced Dispose empties the list, closes the queue and unsubscribes.
 */
#include "framework/tree/TreeNodeRoot.h"

#include <algorithm>
#include <deque>

#include "framework/analytics/EventReportManager.h"
#include "framework/extensions/DebugManager.h"
#include "framework/messaging/MessageCenter.h"
#include "framework/resources/ResManager.h"
#include "framework/scheduling/TimerManager.h"
#include "platform/base/Device.h"
#include "platform/base/PerModule.h"

namespace KavriFramework {
namespace {

/// What other threads use. It is kept apart from the node, which they may outlast.
struct SharedState {
    std::mutex lock;
    Ref<TreeNodeRoot> instance;
    std::deque<Action> runOnceQueue;
    bool isQueueClosed = false;
    std::map<std::string, std::string> networkUniqueToInfoDic;
};

PerModule<SharedState> shared;

// Holds the lock for one removal only, so the caller runs the action unlocked. An action may
// therefore queue another one, which would deadlock on this mutex if the lock were still held.
std::optional<Action> TakeRunOnce() {
    const std::lock_guard held(shared->lock);
    if (shared->runOnceQueue.empty()) return std::nullopt;
    Action act = std::move(shared->runOnceQueue.front());
    shared->runOnceQueue.pop_front();
    return act;
}

void CloseRunOnceQueue() {
    // Declared before the guard and so destroyed after it: whatever the dropped actions captured
    // is released once the lock is free, and its destructors may use the functions here that lock.
    std::deque<Action> dropped;
    const std::lock_guard held(shared->lock);
    shared->isQueueClosed = true;
    dropped.swap(shared->runOnceQueue);
}

}  // namespace

TreeNodeRoot::TreeNodeRoot() : initTypeSet(CoreManagerTypes()) {}

Ref<TreeNodeRoot> TreeNodeRoot::Instance() {
    const std::lock_guard held(shared->lock);
    return shared->instance;
}

void TreeNodeRoot::OnCreate() {
    TreeNodeMono::OnCreate();
    Host().MakePersistent();
    const std::lock_guard held(shared->lock);
    shared->instance = this;
    // The shared state outlasts the node, so a queue closed by an earlier root's forced dispose
    // has to be opened again.
    shared->isQueueClosed = false;
}

bool TreeNodeRoot::Init(const std::any& parameter) {
    TreeNodeMono::Init(parameter);
    mainThread = Context::Current();
    // Walks a copy, because a manager created here may call AddInitType, and growing the vector
    // would invalidate the loop's iterators.
    for (const NodeType& type : std::vector(initTypeSet)) {
        // An earlier manager's `Init` may have made this one through its accessor.
        const Ref<ITreeNode> present = ITreeNodeExtend::FindNode(*type.info);
        // Only a direct child of the root counts as present; a node of the same type elsewhere in
        // the tree does not stop the creation.
        if (!present || present->Parent().Get() != this) ITreeNodeExtend::Create(type, this);
    }
    InitEvent();
    return true;
}

bool TreeNodeRoot::Ready() {
    TreeNodeMono::Ready();
    GetMessageCenter()->AddListener(MESSAGE_NETWORK_CONNECTION_ADD, &AddNetworkConnectionMsg, true);
    GetMessageCenter()->AddListener(MESSAGE_NETWORK_CONNECTION_REMOVE, &RemoveNetworkConnectionMsg, true);
    return true;
}

bool TreeNodeRoot::Dispose(bool isForceClearAll) {
    if (isForceClearAll) {
        updateEvent.clear();
        CloseRunOnceQueue();
        // Searches the existing children instead of using the accessor, which could make a new
        // manager in the middle of the teardown.
        if (const auto center = ITreeNodeExtend::FindDirectChild<MessageCenter>(this)) {
            center->RemoveListener(MESSAGE_NETWORK_CONNECTION_ADD, &AddNetworkConnectionMsg);
            center->RemoveListener(MESSAGE_NETWORK_CONNECTION_REMOVE, &RemoveNetworkConnectionMsg);
        }
    } else {
        InitEvent();
    }
    return TreeNodeMono::Dispose(isForceClearAll);
}

void TreeNodeRoot::OnFrame() {
    CallUpdateEvent();
    CallRunOnceQueue();
}

void TreeNodeRoot::OnAppQuit() {
    Dispose(true);
}

void TreeNodeRoot::AddInitType(const NodeType& type) {
    if (std::ranges::count(initTypeSet, type) == 0) initTypeSet.push_back(type);
}

void TreeNodeRoot::InitEvent() {
    updateEvent.clear();
    AddUpdateEvent(&ITreeNodeExtend::RunAllInitNodes);
    AddUpdateEvent({GetTimerManager(), &TimerManager::RunVoid});
}

void TreeNodeRoot::AddUpdateEvent(const Action& callback) {
    if (!callback) return;
    // Keeps one entry per callback: with A, B, C in the list, adding A again gives B, C, A.
    RemoveUpdateEvent(callback);
    updateEvent.push_back(callback);
}

void TreeNodeRoot::RemoveUpdateEvent(const Action& callback) {
    // Each removal also sweeps out entries that have become empty.
    std::erase_if(updateEvent, [&](const Action& entry) { return !entry || entry == callback; });
}

void TreeNodeRoot::CallUpdateEvent() {
    // Callbacks may change updateEvent while this copy is walked; one that is removed during the
    // pass still runs in this frame. A callback must not start another pass, which would overwrite
    // the copy.
    runningUpdateEvent = updateEvent;
    for (const Action& callback : runningUpdateEvent) DebugManager::Guarded("CallUpdateEvent() error:", callback);
    runningUpdateEvent.clear();
}

void TreeNodeRoot::AddCallRunOnceEventInMainThread(Action act) {
    if (!act) return;
    const std::lock_guard held(shared->lock);
    // The flag is tested under the lock that closing takes, so no action can slip in after the
    // queue has been emptied.
    if (!shared->isQueueClosed) shared->runOnceQueue.push_back(std::move(act));
}

void TreeNodeRoot::CallRunOnceQueue() {
    // Caps the work of one frame: 250 queued actions take three frames, with 100, 100 and 50
    // calls. Actions queued meanwhile still run in this frame if the limit allows, and empty ones
    // are dropped without counting.
    for (int called = 0; called < kRunOnceLimitPerFrame;) {
        const std::optional<Action> act = TakeRunOnce();
        if (!act) return;
        if (!*act) continue;
        ++called;
        try {
            (*act)();
        } catch (...) {
            // The failed action has left the queue already, so it is not tried again, and the ones
            // behind it still run.
            DebugManager::LogFailure(NodeName() + " CallRunOnceQueue() error:");
        }
    }
}

void TreeNodeRoot::AddNetworkConnectionMsg(const Message& message) {
    if (!message.Sender.has_value() || !message.Content.has_value()) return;
    DebugManager::Guarded("AddNetworkConnectionMsg() error:", [&] {
        const std::lock_guard held(shared->lock);
        // Keyed by the sender's text, so a second add from the same sender replaces its entry.
        shared->networkUniqueToInfoDic[AnyToLogText(message.Sender)] = AnyToLogText(message.Content);
    });
}

void TreeNodeRoot::RemoveNetworkConnectionMsg(const Message& message) {
    if (!message.Sender.has_value()) return;
    DebugManager::Guarded("RemoveNetworkConnectionMsg() error:", [&] {
        const std::lock_guard held(shared->lock);
        shared->networkUniqueToInfoDic.erase(AnyToLogText(message.Sender));
    });
}

bool TreeNodeRoot::IsWebUrlConnect(std::string_view url) {
    const std::lock_guard held(shared->lock);
    return !url.empty() &&
           std::ranges::any_of(shared->networkUniqueToInfoDic, [&](const auto& entry) { return entry.second == url; });
}

std::string TreeNodeRoot::GetAllNetworkConnectionTip() {
    const std::lock_guard held(shared->lock);
    std::string tip = fmt::format("AllNetworkConnection {}:\n", shared->networkUniqueToInfoDic.size());
    for (const auto& [unique, url] : shared->networkUniqueToInfoDic) tip += fmt::format("{} {}\n", unique, url);
    return tip;
}

std::string TreeNodeRoot::GetMemoryTip() {
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    // Integer division rounds down, so anything below one megabyte shows as 0MB.
    return fmt::format("{}MB / {}MB", Device::AllocatedBytes() / kMegabyte, Device::ReservedBytes() / kMegabyte);
}

void TreeNodeRoot::LogAllNodesTip(std::string_view startTip) {
    std::string tip = fmt::format("{}Memory:{} ", startTip, GetMemoryTip());
    tip += ITreeNodeExtend::GetAllNodesTip() + "\n";
    tip += GetAllNetworkConnectionTip() + "\n";
    tip += GetResManager()->GetAllDownloadAssetTip() + "\n";
    DebugManager::LogOrgange(tip);
    GetEventReportManager()->ReportLog(tip, false);
}

}  // namespace KavriFramework
