/*
 * Reaches the page behind a behaviour through the bridge component on its host.
 */
#include "games/quillon/view/ViewBevhaviour.h"

namespace UISupport {

Ref<ViewImpl> ViewBevhaviour::GetViewImpl() const {
    const auto* bridge = IsAlive() ? Host().RawComponent<ViewImpl::BehaviourBridage>() : nullptr;
    return bridge ? bridge->view.get() : nullptr;
}

Ref<UiComponent> ViewBevhaviour::View() const {
    // Only a found view is kept; after a failed lookup the next call searches again.
    if (const Ref<ViewImpl> node = view ? nullptr : GetViewImpl()) view = node->GObject.As<UiComponent>();
    return view;
}

void ViewBevhaviour::Dispose() {
    if (const Ref<ViewImpl> node = GetViewImpl()) node->ReleaseHandle();
}

}  // namespace UISupport
