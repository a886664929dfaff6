/*
 * Filters the start and the movement of a drag by platform and input state before the base scroll
 * area sees them. The state is read anew for each event, so a second finger stops the scrolling in
 * the middle of a drag.
 */
#include "framework/ui/ScrollRectBigMap.h"

#include "platform/engine/input/Input.h"

namespace KavriFramework {
namespace {

bool MayDrag() {
    return ScrollRectBigMap::PassesDrag(Runtime::Options().platform, kDesktopSystem, Input::GetMouseButton(0),
                                        Input::TouchCount());
}

}  // namespace

bool ScrollRectBigMap::PassesDrag(PlatformKind platform, DesktopSystem system, bool isLeftButtonHeld, int touchCount) {
    switch (platform) {
        case PlatformKind::Android:
        // A count of zero passes too.
        case PlatformKind::Ios: return touchCount < 2;
        case PlatformKind::Desktop: return system == DesktopSystem::Windows && isLeftButtonHeld;
    }
    // Reached by a platform value that has no case above.
    return false;
}

void ScrollRectBigMap::OnBeginDrag(PointerEventData& eventData) {
    if (MayDrag()) ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectBigMap::OnDrag(PointerEventData& eventData) {
    if (MayDrag()) ScrollRect::OnDrag(eventData);
}

}  // namespace KavriFramework
