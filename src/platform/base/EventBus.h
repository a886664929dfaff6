#pragma once

#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/Delegate.h"

namespace Kiln {

/// Delivers plain records to the listeners of their type, inside `Send`, the most recently added first.
/// Main thread only.
class EventBus {
public:
    template <class Message>
    static void Send(const Message& message) {
        Deliver(typeid(Message), &message);
    }

    /// Drops every listener of every group.
    static void Clear();

private:
    friend class EventGroup;
    using Listener = Delegate<void(const void*)>;

    static void Deliver(std::type_index type, const void* message);
    static void Add(std::type_index type, const Listener& listener);
};

/// Listeners that are removed together, at the latest with the group.
class EventGroup final : public Owner {
public:
    template <class Message>
    void AddListener(Delegate<void(const Message&)> listener) {
        EventBus::Add(typeid(Message), {this, [listener = std::move(listener)](const void* message) {
                                            listener(*static_cast<const Message*>(message));
                                        }});
    }

    void RemoveAllListeners() { RenewLife(); }
};

}  // namespace Kiln
