/*
 * Keeps one event for each message type and passes messages as untyped pointers, which the wrapper
 * made in `EventGroup::AddListener` casts back.
 */
#include "platform/base/EventBus.h"

#include <map>

#include "platform/base/Event.h"
#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

PerModule<std::map<std::type_index, Event<void(const void*)>>> events;

}  // namespace

void EventBus::Clear() {
    // The map is emptied before the old events are destroyed, so a destructor that uses the bus
    // meets a valid map.
    std::exchange(*events, {}).clear();
}

void EventBus::Deliver(std::type_index type, const void* message) {
    if (const auto found = events->find(type); found != events->end()) found->second.Raise(message);
}

void EventBus::Add(std::type_index type, const Listener& listener) {
    (*events)[type].AddFirst(listener);
}

}  // namespace Kiln
