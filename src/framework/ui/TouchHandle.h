#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/Delegate.h"
#include "platform/engine/input/EventData.h"

namespace KavriFramework {

enum class EnumTouchEventType {
    OnClick,
    OnDoubleClick,  ///< Has a slot, but is never raised.
    OnDown,
    OnUp,
    OnEnter,
    OnExit,
    OnSelect,
    OnUpdateSelect,
    OnDeSelect,
    OnDragBegin,
    OnDrag,
    OnDragEnd,
    OnDrop,
    OnScroll,
    OnMove,
};

/// One for each slot, reused for all its calls.
struct TouchHandleData {
    EnumTouchEventType eventType = EnumTouchEventType::OnClick;
    std::optional<PointerEventData> pointerEventData;  ///< Of the latest pointer event.
    std::optional<AxisEventData> baseEventData;        ///< Of the latest selection or move event.
    std::string customData;                            ///< Free for the handlers.
};

using TouchParams = std::vector<std::any>;

/// Gets the object that received the event, the slot's data and the slot's parameters.
using OnTouchEventHandle = Delegate<void(const Ref<SceneObject>&, TouchHandleData&, const TouchParams&)>;

/// The handlers of one event type. They share one parameter list: the one given last.
class TouchHandle {
public:
    void SetHandle(const OnTouchEventHandle& handle, EnumTouchEventType eventType, TouchParams params = {});
    void AddHandle(const OnTouchEventHandle& handle, EnumTouchEventType eventType, TouchParams params = {});
    /// Its latest occurrence.
    void RemoveHandle(const OnTouchEventHandle& handle);
    void DestoryHandle() { EventHandle.clear(); }

    /// Without handlers these store nothing either.
    void CallEventHandle(const Ref<SceneObject>& listener, const PointerEventData& pointerEventData);
    void CallEventHandle(const Ref<SceneObject>& listener, const AxisEventData& baseEventData);

    TouchHandleData touchHandleData;

private:
    void CallHandlers(const Ref<SceneObject>& listener);

    std::vector<OnTouchEventHandle> EventHandle;
    TouchParams handleParams;
};

}  // namespace KavriFramework
