/*
 * Combines the groups on an object and its ancestors: opacities multiply, and one enabled group
 * that is not interactable blocks input for everything below it, whatever nearer groups say.
 */
#include "platform/engine/canvas/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/render/Redraw.h"

namespace Kiln {

void CanvasGroup::SetAlpha(float value) {
    SetVisibleValue(alpha, std::clamp(value, 0.0f, 1.0f));
}

float CanvasGroup::CombinedAlpha(const Transform* place) {
    float combined = 1;
    for (; place; place = place->RawParent()) {
        const auto* group = place->Host().RawComponent<CanvasGroup>();
        if (group && group->IsEnabled()) combined *= group->alpha;
    }
    return combined;
}

bool CanvasGroup::AllowsInteraction(const Transform& place) {
    const auto* group = place.Host().RawComponent<CanvasGroup>();
    if (group && group->IsEnabled() && !group->interactable) return false;
    return !place.RawParent() || AllowsInteraction(*place.RawParent());
}

void CanvasGroup::BeginDraw(Batcher&, DrawState& state) {
    // Multiplies rather than sets, so a group of 0.5 inside another of 0.5 draws at 0.25.
    state.tint.a *= alpha;
}

}  // namespace Kiln
