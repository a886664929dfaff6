/*
 * Shows a content in a box that opens one frame after `SetData`. A tap sends a
 * `PopupFreeDataEvent`, whose flags decide whether the box closes, the hint disappears, or both.
 * `requests` counts the calls of `SetData`, so that code which has run callbacks can tell whether
 * a new request came in meanwhile.
 */
#include "games/quillon/view/PopupFreeBox.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/Teardown.h"

namespace QuillonApp {
namespace {

constexpr int kTapAnywhereText = 42;

}  // namespace

void PopupFreeBox::OnCreate() {
    SetUpContainer("loader");
    mask = View()->GetChild("mask");
    tipClick = View()->GetChild<UiText>("tip_click");
    tipClick->SetText(GameText(kTapAnywhereText));
    DataEventListener::Hander()->Register<PopupFreeDataEvent>(this, &PopupFreeBox::OnFreeDataEvent);
}

void PopupFreeBox::OnEnable() {
    DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = true, .hideEconomy = true});
}

void PopupFreeBox::OnDisable() {
    if (!Teardown::IsUnderWay()) DataEventListener::Hander()->Sender(MaskBlurEvent{.isOpen = false});
}

Ref<SubPopupBaseView> PopupFreeBox::SetData(const ComponentType& type, const std::shared_ptr<PopupFreeData>& data) {
    ++requests;
    // An opening still waiting would install the tap handler of the earlier request.
    opening.Stop();
    View()->onClick.Clear();
    ReturnContent();
    // Set before the content gets its data, so that closing from inside `SetData` still runs the
    // requester's action. The content's own action is joined to it afterwards.
    CloseCall = data->CloseCall;
    tipClick->SetVisible(true);

    const Ref<SubPopupBaseView> content = TakeContent(type, data->PackageName, data->ComponentName);
    content->SetData(data);
    if (!IsAlive() || !content || !child) return nullptr;
    FitLoader();
    CloseCall = Both(CloseCall, content->ViewCloseCall);
    opening = Routine::Start(OpenNextFrame(data->clickType), GetLiveness());
    return content;
}

Task<> PopupFreeBox::OpenNextFrame(PopupFreeViewCloseEnum clickType) {
    co_await NextFrame();
    Open();
    View()->onClick.Set(this, [this, clickType] {
        // One opening sends one event: further taps do nothing until another request opens the
        // box.
        View()->onClick.Clear();
        DataEventListener::Hander()->Sender(PopupFreeDataEvent{.clickType = clickType});
    });
}

void PopupFreeBox::OnFreeDataEvent(const PopupFreeDataEvent& event) {
    // With both flags set, a close action may ask for the next box. The count then goes from, say,
    // 5 to 6, and the new box keeps its hint.
    const int request = requests;
    if (HasFlag(event.clickType, PopupFreeViewCloseEnum::CloseView)) Close();
    if (HasFlag(event.clickType, PopupFreeViewCloseEnum::CloseTips) && tipClick && request == requests)
        tipClick->SetVisible(false);
}

void PopupFreeBox::Close() {
    const int request = requests;
    opening.Stop();
    // Emptied before it runs, so a nested `Close` can't run the action twice.
    DebugManager::Guarded("PopupFreeBox.Close() error:", [this] { std::exchange(CloseCall, nullptr)(); });

    // A close action that has asked for the next box keeps it.
    if (IsAlive() && request == requests) Hide();
}

}  // namespace QuillonApp
