/*
 * Keeps a list of listeners for each message name and dispatches by walking it one listener at a
 * time. The mutex guards the tables but is not held while a listener is called, so a listener may
 * itself add, remove or send. Listeners are accepted from `Init` until a forced dispose; a
 * non-forced one leaves the center open and keeps the marked names.
 */
#include "framework/messaging/MessageCenter.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"

namespace KavriFramework {

bool MessageCenter::Init(const std::any& parameter) {
    if (!TreeNode::Init(parameter)) return false;
    DisposeOrder = EITreeNodeDisposeOrder::MessageCenter;
    const std::lock_guard held(lock);
    isOpen = true;
    return true;
}

bool MessageCenter::Dispose(bool isForceClearAll) {
    // Listeners are released outside the lock, since what they captured may send from its destructor.
    decltype(dicMessageEvents) dropped;
    {
        const std::lock_guard held(lock);
        if (isForceClearAll) {
            isOpen = false;
            manuallyRemoveEventSet.clear();
        }
        dropped.swap(dicMessageEvents);
        // Whole map nodes move back, so kept listeners retain their serials and order. A marked
        // name without listeners yields an empty node, whose insertion does nothing. After a
        // forced dispose the set is empty and nothing returns.
        for (const std::string& name : manuallyRemoveEventSet) dicMessageEvents.insert(dropped.extract(name));
    }
    return TreeNode::Dispose(isForceClearAll);
}

void MessageCenter::AddListener(const std::string& messageName, const MessageEvent& messageEvent,
                                bool isManuallyRemove) {
    // Declared before the lock guard, so it is destroyed after the unlock, and the listeners
    // dropped below are released outside the lock.
    std::vector<Listener> previous;
    const std::lock_guard held(lock);
    if (!isOpen) return;
    // Comes before the duplicate check, so adding a known listener again can still mark its name.
    if (isManuallyRemove) manuallyRemoveEventSet.insert(messageName);
    std::vector<Listener>& listeners = dicMessageEvents[messageName];
    if (std::ranges::count(listeners, messageEvent, &Listener::event) != 0) return;
    previous.swap(listeners);
    // Takes the chance to drop listeners whose delegate now tests false.
    std::ranges::copy_if(previous, std::back_inserter(listeners), [](const Listener& old) { return bool(old.event); });
    // Serials rise across all names and are not reused. Appending therefore keeps each list sorted
    // by serial, which the binary search in `ListenerAfter` needs.
    listeners.push_back({messageEvent, ++lastSerial});
}

void MessageCenter::RemoveListener(const std::string& messageName, const MessageEvent& messageEvent) {
    const std::lock_guard held(lock);
    const auto found = dicMessageEvents.find(messageName);
    if (found == dicMessageEvents.end()) return;
    std::erase_if(found->second, [&](const Listener& listener) { return listener.event == messageEvent; });
    if (found->second.empty()) dicMessageEvents.erase(found);
}

void MessageCenter::RemoveListener() {
    // Outlives the lock guard, as in `AddListener`, so the listeners are released after the
    // unlock.
    decltype(dicMessageEvents) dropped;
    const std::lock_guard held(lock);
    dropped.swap(dicMessageEvents);
}

void MessageCenter::DoMessageDispatcher(const Message& message) {
    std::vector<MessageEvent> called;
    // The next listener is looked up afresh after each call, so changes made by a listener count
    // at once: with serials 1, 2 and 3, if the first removes 2 and adds 4, the calls go to 1, 3
    // and 4.
    for (auto next = ListenerAfter(message.Name, 0); next; next = ListenerAfter(message.Name, next->serial)) {
        // One that removed and added itself comes round again.
        if (std::ranges::count(called, next->event) != 0) continue;
        called.push_back(next->event);
        // Caught for each listener, so that one failure does not keep the message from the rest.
        try {
            next->event(message);
        } catch (...) {
            DebugManager::LogFailure("MessageCenter DoMessageDispatcher() " + message.Name + " error:");
        }
    }
}

std::optional<MessageCenter::Listener> MessageCenter::ListenerAfter(const std::string& messageName,
                                                                    std::uint64_t serial) const {
    const std::lock_guard held(lock);
    const auto found = dicMessageEvents.find(messageName);
    if (found == dicMessageEvents.end()) return std::nullopt;
    // Finds the first serial above the given one, which works even if that listener is gone: in 1,
    // 4, 7, both 4 and 5 lead to 7. Serials start at 1, so 0 gives the first. The result is a
    // copy, usable after the unlock.
    const auto next = std::ranges::upper_bound(found->second, serial, {}, &Listener::serial);
    return next != found->second.end() ? std::optional(*next) : std::nullopt;
}

}  // namespace KavriFramework
