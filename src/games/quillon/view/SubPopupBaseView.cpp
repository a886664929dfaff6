/*
 * Ends a popup's content: its requests' close actions run under a guard, so the event that closes
 * the shared container follows even when one throws.
 */
#include "games/quillon/view/SubPopupBaseView.h"

#include "framework/extensions/DebugManager.h"

namespace QuillonApp {

void SubPopupBaseView::Close(bool, bool isClearAll) {
    DebugManager::Guarded(Type().Name() + ".Close() error:", [this] {
        if (popupData) popupData->CloseCall();
        if (popupFreeData) popupFreeData->CloseCall();
    });
    DataEventListener::Hander()->Sender(SubPopupViewCloseEvent{.ViewType = &Type(), .isClearAll = isClearAll});
}

}  // namespace QuillonApp
