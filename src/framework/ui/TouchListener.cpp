/*
 * Sorts handlers into slots by event type, so that an incoming event reaches only those of its own
 * type.
 */
#include "framework/ui/TouchListener.h"

namespace KavriFramework {

void TouchListener::SetEventHandle(EventType type, const OnTouchEventHandle& handle, TouchParams params) {
    // Indexing creates a missing slot, so the type is checked first.
    if (Takes(type)) slots[type].SetHandle(handle, type, std::move(params));
}

void TouchListener::AddEventHandle(EventType type, const OnTouchEventHandle& handle, TouchParams params) {
    if (Takes(type)) slots[type].AddHandle(handle, type, std::move(params));
}

TouchHandle* TouchListener::Slot(EventType type) {
    const auto slot = slots.find(type);
    return slot == slots.end() ? nullptr : &slot->second;
}

}  // namespace KavriFramework
