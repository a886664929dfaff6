/*
 * Shows a bubble and a tapping hand at a prop's button, and runs the request's call once the
 * button is tapped. `OnCreate` looks up the parts once, and `SetData` fills and places them anew
 * for each request. Board touches are off from `OnEnable` until `OnDisable`.
 */
#include "games/quillon/guides/ItemGuide.h"

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/guides/GuideLayout.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr float kDesignWidth = 750;
constexpr float kTallText = 50;

}  // namespace

void ItemGuide::OnCreate() {
    GuideSubView::OnCreate();
    btnItem = View()->GetChild<UiComponent>("btn_item");
    tip = View()->GetChild<UiComponent>("tip");
    handle = View()->GetChild<UiComponent>("handle");
    tipText = tip->GetChild<UiText>("content");
    click = handle->GetTransition("click");
    baseX = tip->X();
    btnItem->onClick.Add(this, &ItemGuide::OnClickButton);
}

void ItemGuide::OnEnable() {
    AllowTouches(TouchableTiles::None);
    TransitionHelper::LoopPlay(click);
}

void ItemGuide::OnDisable() {
    GuideSubView::OnDisable();
    AllowTouches(TouchableTiles::All);
    if (click) click->Stop();
}

void ItemGuide::SetData(const GuideData& data) {
    const auto& request = dynamic_cast<const GuideItemData&>(data);
    OnGuideCall = request.OnClickCall;
    // The text goes in before `PlaceTip`, which measures the text's height and the bubble's width.
    // The width limit grows with the screen: a root 1500 wide doubles it.
    GameHelper::ResizeTipPanel(tipText, request.TipStr, UiRoot::Get()->Width() / kDesignWidth * GameHelper::kTipWidth);
    tip->GetController("bubble_anim")->Select(request.TipCtrl);
    btnItem->SetPosition(request.Anchor);
    btnItem->GetChild<UiLoader>("load")->SetUrl(request.IconUrl);
    handle->SetPosition(btnItem->Position() + btnItem->Size() / 2.0f);
    PlaceTip(request.TipCtrl == 1);
    View()->GetTransition("marker_guide")->Play();
}

void ItemGuide::PlaceTip(bool arrowAtRight) {
    const float screen = UiRoot::Get()->Width();
    const float bubble = tip->GetChild("bg1")->Width();
    const float half = btnItem->Width() * 0.5f;
    const float buttonHeight = btnItem->Height();
    const bool isShort = tipText->Height() < kTallText;

    tip->SetPosition({baseX, btnItem->Y() - buttonHeight});
    const Vec2 origin = btnItem->LocalToRoot();
    // `d` is the button's left edge as seen from the tip, so the tip must already stand at
    // `baseX`. Take a screen of 750, a bubble of 400, a button of 100 (`half` 50) and `d` 500.
    // With the arrow at the left, a short text gives max(50, 50 + 500 + 400 - 750) = 200 and a
    // tall one 175. With it at the right, a short text gives min(325, 525) = 325 and a tall one
    // 300.
    const float d = tip->RootToLocal(origin).x;
    float x = 0;
    if (arrowAtRight)
        x = isShort ? std::min(screen - bubble - half * 0.5f, half + d - half * 0.5f) : screen - bubble - half;
    else
        x = isShort ? std::max(half, half + d + bubble - screen) : (screen - bubble) * 0.5f;
    tip->SetPosition({x, tip->Y() - (isShort ? 0 : buttonHeight * 0.25f)});
    // These rules keep a bubble on the screen, but for a tall one at the right side, which can reach past the left
    // edge.
    GuideLayout::KeepOnScreen(tip);

    // Measured again because the tip has moved since `d`. This is the button's middle in the tip's
    // coordinates, so both tails end there: at 170, the right one is set to 170 - 48 = 122.
    const float reach = half + tip->RootToLocal(origin).x;
    tip->GetChild("start_left")->SetX(reach);
    tip->GetChild("start_right")->SetX(reach - GuideLayout::kRightTailReach);
}

// `OnGuideCall` runs after the page is closed; `OnDisable` leaves it alone, so closing does not
// lose it.
void ItemGuide::OnClickButton() {
    Close();
    std::exchange(OnGuideCall, nullptr)();
}

}  // namespace QuillonApp
