/*
 * Appends at most one hit: the visitor returns false at the first graphic, so those behind it are
 * not visited.
 */
#include "framework/ui/ExtendGraphicRaycaster.h"

namespace KavriFramework {

void ExtendGraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    VisitGraphicsAt(eventData.position, [&](Graphic& frontMost, int depth) {
        AppendHit(frontMost, depth, eventData.position, resultAppendList);
        return false;
    });
}

}  // namespace KavriFramework
