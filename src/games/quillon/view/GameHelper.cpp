/*
 * Shows one pooled toast at a time and offers small helpers for text and the player's power. A
 * toast is taken from the pool, sized to its text, and handed back by a timer or by the next
 * toast.
 */
#include "games/quillon/view/GameHelper.h"

#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/DateTimeUtils.h"
#include "games/quillon/view/PoolingSystem.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {
namespace {

constexpr Seconds kToastTime = 2;

}  // namespace

void GameHelper::ShowToast(const Ref<UiObject>&, const std::string& toastText) {
    if (Teardown::IsUnderWay()) return;
    // Also stops the old timer, which would otherwise take the new toast away too early.
    HideToast();
    toastObj = PoolingSystem::Ins()->GetOneClone("popup_page", "toast", true, 1);

    const Ref<UiComponent> toast = toastObj.As<UiComponent>();
    ResizeTipPanel(toast->GetChild<UiText>("content"), toastText);
    UiRoot::Get()->AddChild(toast);
    toast->Center();
    toast->GetTransition("appear")->Play();
    toastTimer = After(kToastTime, {this, &GameHelper::HideToast});
}

void GameHelper::HideToast() {
    toastTimer.Stop();
    FastPoolingExtension::ReturnClone(std::exchange(toastObj, nullptr));
}

std::string GameHelper::ShowItemCount(std::int64_t count, std::int64_t limit) {
    return std::to_string(std::min(count, limit));
}

void GameHelper::ResizeTipPanel(const Ref<UiText>& tipText, std::string_view content, float limitLength) {
    // Sizing both ways first makes `Width` the text's unwrapped width. A text 700 wide is then
    // fixed at 606 by default and grows in height; one 300 wide stays as it is.
    tipText->SetAutoSize(UiAutoSize::Both);
    tipText->SetText(content);
    if (tipText->Width() <= limitLength) return;
    tipText->SetAutoSize(UiAutoSize::Height);
    tipText->SetWidth(limitLength);
}

bool GameHelper::IsInfinitePower() {
    // The end second itself no longer counts as infinite.
    return Extension::Timestamp() < Player().BaseData.GetPowerInfinite();
}

void GameHelper::Dispose() {
    DestroyNow(toastObj);
    toastTimer.Stop();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
