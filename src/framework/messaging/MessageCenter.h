#pragma once

#include <map>
#include <mutex>
#include <set>

#include "framework/messaging/Message.h"
#include "framework/tree/TreeNode.h"

namespace KavriFramework {

/// Delivers named messages inside the sending call, on the sender's thread, to the listeners in order of adding.
/// Any thread. A listener that throws is logged; one added during a dispatch hears it, and one removed does not.
class MessageCenter : public TreeNode<MessageCenter> {
public:
    static Ref<MessageCenter> Instance() { return RootManager<MessageCenter>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    /// A listener that is there already keeps its place. `isManuallyRemove` marks the name: all its listeners then
    /// survive a non-forced dispose.
    void AddListener(const std::string& messageName, const MessageEvent& messageEvent, bool isManuallyRemove = false);
    void RemoveListener(const std::string& messageName, const MessageEvent& messageEvent);
    /// Removes every listener of every name.
    void RemoveListener();

    void SendMessage(const Message& message) { DoMessageDispatcher(message); }
    template <class... Param>
    void SendMessage(std::string name, std::any sender, std::any content = {}, Param&&... params) {
        DoMessageDispatcher({std::move(name), std::move(sender), std::move(content),
                             std::vector<std::any>{std::any(std::forward<Param>(params))...}});
    }
    void DoMessageDispatcher(const Message& message);

private:
    struct Listener {
        MessageEvent event;
        std::uint64_t serial;
    };

    std::optional<Listener> ListenerAfter(const std::string& messageName, std::uint64_t serial) const;

    mutable std::mutex lock;
    std::map<std::string, std::vector<Listener>> dicMessageEvents;
    std::set<std::string> manuallyRemoveEventSet;
    std::uint64_t lastSerial = 0;
    bool isOpen = false;
};

}  // namespace KavriFramework
