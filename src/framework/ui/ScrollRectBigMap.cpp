#include "framework/ui/ScrollRectBigMap.h"

#include "platform/engine/input/Input.h"

namespace KavriFramework {
namespace {

bool MayDrag() {
    return Input::UsesTouches() ? Input::TouchCount() < 2 : Input::GetMouseButton(0);
}

}  // namespace

void ScrollRectBigMap::OnBeginDrag(PointerEventData& eventData) {
    if (MayDrag()) ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectBigMap::OnDrag(PointerEventData& eventData) {
    if (MayDrag()) ScrollRect::OnDrag(eventData);
}

}  // namespace KavriFramework
