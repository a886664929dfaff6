/*
 * Keeps one content on show and a list of those that wait beneath it. `SetData` closes content of
 * another type, presents the new one and records it at the end of the list. A close event takes
 * that entry off and, after a short delay, sends the next one back through `SetData` with the
 * request it kept.
 */
#include "games/quillon/view/PopupView.h"

#include <algorithm>

#include "framework/scheduling/TimerManager.h"
#include "games/quillon/view/Callbacks.h"

namespace QuillonApp {
namespace {

constexpr Seconds kReopenDelay = 0.001;
constexpr Seconds kUnlockMargin = 0.1;

}  // namespace

void PopupView::OnCreate() {
    PanelPopupView::OnCreate();
    DataEventListener::Hander()->Register<SubPopupViewCloseEvent>(this, &PopupView::Close);
}

Ref<SubPopupBaseView> PopupView::SetData(const ComponentType& type, const std::shared_ptr<PopupData>& data) {
    if (subPopup && &subPopup->Type() != &type) {
        // `subPopup` is emptied before the close, so `Close` finds no match at the end of the list
        // and leaves the interrupted entry there to come back.
        const Ref<SubPopupBaseView> interrupted = std::exchange(subPopup, nullptr);
        interrupted->Close(false, false);
        if (!IsAlive()) return nullptr;
    }
    const Ref<SubPopupBaseView> content = Present(type, data);
    if (!content) return nullptr;

    // Closing the interrupted content may just have scheduled its return, which would replace the
    // new popup.
    reopening.Stop();
    unlocking.Stop();
    unlocking = After(panel_show->TotalDuration() + kUnlockMargin, {this, &PopupView::SetTouchEnable});
    Remember(content);
    return content;
}

void PopupView::Remember(const Ref<SubPopupBaseView>& content) {
    // Going back to a popup that was interrupted gives up those that interrupted it.
    const auto sameType = [&](const auto& entry) { return entry && &entry->Type() == &content->Type(); };
    // With A, B, C in the list, showing A again erases all three and leaves just A.
    subPopupList.erase(std::ranges::find_if(subPopupList, sameType), subPopupList.end());
    subPopupList.push_back(content);
    subPopup = content;
}

void PopupView::CloseView(bool isClickX) {
    TimerManager::UnRegister(this);
    if (subPopup)
        subPopup->Close(isClickX, false);
    else
        Close({});
}

void PopupView::Close(const SubPopupViewCloseEvent& event) {
    if (event.isClearAll) subPopupList.clear();
    if (!subPopupList.empty() && subPopupList.back() == subPopup) subPopupList.pop_back();
    subPopup = nullptr;
    Dismiss();

    reopening.Stop();
    // Tested after `Dismiss`, because by then another popup may be on show.
    if (IsAlive() && !subPopup && !subPopupList.empty())
        reopening = After(kReopenDelay, {this, &PopupView::OpenLastView});
}

void PopupView::OpenLastView() {
    if (subPopupList.empty() || !subPopupList.back()) return;
    const Ref<SubPopupBaseView> last = subPopupList.back();
    // The copy keeps the request alive while the content's own pointer is reassigned.
    SetData(last->Type(), std::shared_ptr(last->popupData));
}

void PopupView::SetTouchEnable() {
    panel->SetAlpha(1);
    PanelPopupView::SetTouchEnable();
}

void PopupView::RemoveFromParent() {
    ReturnContent();
    if (const Ref<ViewImpl> page = GetViewImpl()) page->RemoveFromParent(true);
}

}  // namespace QuillonApp
