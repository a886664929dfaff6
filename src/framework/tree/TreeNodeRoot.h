#pragma once

#include "framework/tree/TreeNodeMono.h"
#include "platform/base/Threads.h"

namespace KavriFramework {

class Message;

/// The one root of the object tree. It outlives scene loads, makes the core managers and keeps them over non-forced
/// disposes, and each frame runs the per-frame list and then the run-once queue.
///
/// A subclass adds its own types with `AddInitType` before the base `Init`. To survive a non-forced dispose it disposes
/// the children itself, and then calls `InitEvent`.
class TreeNodeRoot : public TreeNodeMono {
public:
    static constexpr const char* MESSAGE_NETWORK_CONNECTION_ADD = "NetworkConnectionAdd";
    static constexpr const char* MESSAGE_NETWORK_CONNECTION_REMOVE = "NetworkConnectionRemove";
    static constexpr int kRunOnceLimitPerFrame = 100;

    TreeNodeRoot();

    /// Any thread.
    static Ref<TreeNodeRoot> Instance();

    void OnCreate() override;
    bool Init(const std::any& parameter) override;
    bool Ready() override;
    bool Dispose(bool isForceClearAll) override;
    void OnFrame() override;
    void OnAppQuit() override;

    /// The core managers' types, in order of creation.
    const std::vector<NodeType>& InitTypeSet() const { return initTypeSet; }
    void AddInitType(const NodeType& type);

    const Context& GetMainThread() const { return mainThread; }

    /// Resets the per-frame list to the nodes' first runs and the timers.
    void InitEvent();
    /// Moves a callback that is there already to the end. Changes count from the next frame.
    void AddUpdateEvent(const Action& callback);
    void RemoveUpdateEvent(const Action& callback);

    /// Any thread. Runs `act` on the main thread, in order of arrival. Ignored after a forced dispose.
    static void AddCallRunOnceEventInMainThread(Action act);

    /// The table of open network connections, and its two listeners. Any thread.
    static void AddNetworkConnectionMsg(const Message& message);
    static void RemoveNetworkConnectionMsg(const Message& message);
    static bool IsWebUrlConnect(std::string_view url);
    static std::string GetAllNetworkConnectionTip();

    static std::string GetMemoryTip();
    /// Logs, and reports, the memory in use with every node, connection and downloaded asset.
    void LogAllNodesTip(std::string_view startTip = {});

private:
    void CallUpdateEvent();
    void CallRunOnceQueue();

    Context mainThread;
    std::vector<NodeType> initTypeSet;
    std::vector<Action> updateEvent;
    std::vector<Action> runningUpdateEvent;
};

/// The framework's own core managers, in order of creation.
std::vector<NodeType> CoreManagerTypes();

}  // namespace KavriFramework
