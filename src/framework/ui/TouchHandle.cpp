/*
 * Keeps the handlers of one event slot and calls them in the order they were added. The event is
 * first stored in the slot's data, which the handlers get by reference, so a change made by one is
 * seen by the next.
 */
#include "framework/ui/TouchHandle.h"

#include <algorithm>

#include "platform/base/Guard.h"

namespace KavriFramework {

void TouchHandle::SetHandle(const OnTouchEventHandle& handle, EnumTouchEventType eventType, TouchParams params) {
    DestoryHandle();
    AddHandle(handle, eventType, std::move(params));
}

void TouchHandle::AddHandle(const OnTouchEventHandle& handle, EnumTouchEventType eventType, TouchParams params) {
    // An empty handle is not stored, but the type and parameters are still replaced.
    if (handle) EventHandle.push_back(handle);
    touchHandleData.eventType = eventType;
    handleParams = std::move(params);
}

void TouchHandle::RemoveHandle(const OnTouchEventHandle& handle) {
    const auto latest = std::find(EventHandle.rbegin(), EventHandle.rend(), handle);
    // A reverse iterator's `base()` is one element further on, hence the `next`. Removing A from
    // A, B, A leaves A, B.
    if (latest != EventHandle.rend()) EventHandle.erase(std::next(latest).base());
}

void TouchHandle::CallEventHandle(const Ref<SceneObject>& listener, const PointerEventData& pointerEventData) {
    if (EventHandle.empty()) return;
    touchHandleData.pointerEventData = pointerEventData;
    CallHandlers(listener);
}

void TouchHandle::CallEventHandle(const Ref<SceneObject>& listener, const AxisEventData& baseEventData) {
    if (EventHandle.empty()) return;
    touchHandleData.baseEventData = baseEventData;
    CallHandlers(listener);
}

void TouchHandle::CallHandlers(const Ref<SceneObject>& listener) {
    // Copies, because a handler may fill its own slot anew.
    const TouchParams params = handleParams;
    // A handler added during the call first runs at the next event, and one removed during it
    // still runs now.
    for (const OnTouchEventHandle& handle : std::vector(EventHandle)) {
        Guard("CallEventHandle()", [&] { handle(listener, touchHandleData, params); });
    }
}

}  // namespace KavriFramework
