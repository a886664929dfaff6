/*
 * Presents a content in the level-end container and gathers the actions to run when the close
 * button is pressed. The button runs them, while a content that closes through `ViewCloseCall`
 * drops them.
 */
#include "games/quillon/view/LevelEndPopupView.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {

Ref<SubPopupBaseView> LevelEndPopupView::SetData(const ComponentType& type, const std::shared_ptr<PopupData>& data) {
    const ComponentType* before = EventBlackboard::Ins()->popupType;
    // Actions from an earlier content are kept only when the blackboard's popup type is
    // "BuyItemPopup"; the new ones are then added after them.
    if (!before || before->Name() != "BuyItemPopup") CloseCall = nullptr;
    if (const Ref<UiTransition> balloon_appear = View()->FindTransition("balloon_appear")) balloon_appear->Play();

    const Ref<SubPopupBaseView> content = Present(type, data);
    if (!content) return nullptr;
    content->ViewCloseCall =
        Both(content->ViewCloseCall, {this, [this, &type] {
                                          Close();
                                          DebugManager::Log("PopupView view.CloseCall :" + type.Name());
                                      }});
    // Runs in this order: kept actions, the content's, then the data's.
    CloseCall = Both(CloseCall, Both(content->CloseCall, data->CloseCall));
    return content;
}

void LevelEndPopupView::Close() {
    CloseCall = nullptr;
    Dismiss();
}

void LevelEndPopupView::OnCloseButton() {
    DebugManager::Guarded("LevelEndPopupView.CloseCall() error:", [this] { CloseCall(); });
    // The actions may themselves have ended this view.
    if (IsAlive()) Close();
}

}  // namespace QuillonApp
