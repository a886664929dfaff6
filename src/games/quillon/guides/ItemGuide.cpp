#include "games/quillon/guides/ItemGuide.h"

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr float kDesignWidth = 750;
constexpr float kTallText = 50;

/// From the right arrow's corner to its point.
constexpr float kRightArrowReach = 48;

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
    GameHelper::ResizeTipPanel(tipText, request.TipStr, UiRoot::Get()->Width() / kDesignWidth * GameHelper::kTipWidth);
    tip->GetController("bubble_anim")->Select(request.TipCtrl);
    btnItem->SetPosition(request.Anchor);
    btnItem->GetChild<UiLoader>("load")->SetUrl(request.IconUrl);
    handle->SetPosition(btnItem->Position() + btnItem->Size() / 2.0f);
    PlaceTip(request.TipCtrl == 1);
    View()->GetTransition("marker_guide")->Play();
}

void ItemGuide::PlaceTip(bool arrowAtRight) {
    const float half = btnItem->Width() / 2;
    const float room = UiRoot::Get()->Width() - tip->GetChild("bg1")->Width();
    const float reach = half + btnItem->X() - baseX;
    const bool isTall = tipText->Height() >= kTallText;

    float x = isTall ? room / 2 : std::max(half, reach - room);
    if (arrowAtRight) x = isTall ? room - half : std::min(room, reach) - half / 2;
    // On a wide screen the bar is far from the edges, and the bubble has to stay over the button.
    const float pointAt = btnItem->X() + half;
    x = std::max(std::min(x, pointAt - kRightArrowReach), pointAt + kRightArrowReach - tip->Width());
    tip->SetPosition({x, btnItem->Y() - std::max(btnItem->Height() * (isTall ? 1.25f : 1), tip->Height())});

    tip->GetChild("start_left")->SetX(pointAt - x);
    tip->GetChild("start_right")->SetX(pointAt - x - kRightArrowReach);
}

void ItemGuide::OnClickButton() {
    Close();
    std::exchange(OnGuideCall, nullptr)();
}

}  // namespace QuillonApp
