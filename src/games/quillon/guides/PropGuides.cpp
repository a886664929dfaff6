/*
 * Lays out the tutorials of six props over a shared base. `PropGuide` finds the tip, sets its
 * text, limits touches while shown and handles closing; each subclass's `Arrange` places the lit
 * part and the tip for one request. Most of them place the tip, then call `KeepOnScreen`, then
 * `PointArrowAt`. That order matters, since the tail is set relative to the bubble's final place.
 * `SetData` starts the shared transition only after `Arrange` is done.
 */
#include "games/quillon/guides/PropGuides.h"

#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/GuideLayout.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/ScreenEvents.h"
#include "platform/engine/input/Input.h"

namespace QuillonApp {
namespace {

using GuideLayout::BoundsOf;
using GuideLayout::KeepOnScreen;
using GuideLayout::PointArrowAt;

constexpr int kTapAnywhereText = 42;

}  // namespace

void PropGuide::OnCreate() {
    GuideSubView::OnCreate();
    tip = View()->GetChild<UiComponent>(tipName);
    transition = View()->GetTransition("marker_guide");
    GameHelper::ResizeTipPanel(tip->GetChild<UiText>("content"), GameText(tipTextId));
    View()->GetChild<UiText>("clickAny")->SetText(GameText(kTapAnywhereText));
    View()->onClick.Add(this, &PropGuide::OnTap);
}

void PropGuide::OnEnable() {
    AllowTouches(touchable);
}

// Guides made with `None` skip this poll and close by the view's click, through `OnTap`.
void PropGuide::OnFrame() {
    if (touchable != TouchableTiles::None && (Input::AnyKeyDown() || Input::TouchCount() > 0)) Close();
}

void PropGuide::OnDisable() {
    GuideSubView::OnDisable();
    AllowTouches(TouchableTiles::All);
    if (transition) transition->Stop();
}

void PropGuide::SetData(const GuideData& data) {
    // Taken anew at each show, because the base's `OnDisable` empties it when the pooled content
    // goes away.
    CloseCall = data.CloseCall;
    Arrange(dynamic_cast<const PropGuideData&>(data));
    transition->Play();
}

// The mask is set again at each call; placing the returned shape is left to the caller.
Ref<UiObject> PropGuide::Light(std::string_view hole) const {
    const Ref<UiObject> shape = View()->GetChild(hole);
    View()->GetChild<UiComponent>("mask")->SetMask(shape, true);
    return shape;
}

// Each tip goes where its content's rules put it; then a long text may move it along to stay on the screen, and its
// tail points at what it explains.

void ItemMarkPenGuide::Arrange(const PropGuideData& data) {
    // The hole goes to the first tile's corner and gets one shape for each tile of the line.
    GuideLayout::CutTiles(Light("holde").As<UiComponent>(), data.Anchor, data.tiles);
    tip->SetPosition({data.Anchor.x + tip->Width() * 0.2f, data.Anchor.y - tip->Height()});
    KeepOnScreen(tip);
    // `at` throws on an empty list, so a request for the pen needs at least one tile. With the
    // anchor at 100, a tip 400 wide starts at 180; a tile's middle at 140 is then 40 left of the
    // bubble, and the left tail stops at 20.
    PointArrowAt(tip, data.tiles.at(0).x);
}

// The whole content is cut where the tile shows through, so that a press there reaches the tile.
void ItemMagnifierGuide::Arrange(const PropGuideData& data) {
    const Ref<UiObject> holeMask = View()->GetChild("hole");
    View()->SetMask(holeMask, true);
    holeMask->SetPosition(data.Anchor);
    holeMask->SetVisible(true);
    // The tip starts at the hole's right edge, so the hole's middle is left of the bubble unless
    // `KeepOnScreen` pulls the tip back. Until then the tail stops at the bubble's left end.
    tip->SetPosition({holeMask->X() + holeMask->Width(), holeMask->Y() - 20});
    KeepOnScreen(tip);
    tip->GetController("bubble_anim")->Select(0);
    PointArrowAt(tip, BoundsOf(holeMask).Center().x);
}

void ItemBroomGuide::Arrange(const PropGuideData& data) {
    const Ref<UiObject> problemMask = Light("problem_mask");
    problemMask->SetPosition(data.Anchor);
    problemMask->SetVisible(true);
    tip->GetController("bubble_anim")->Select(0);
    // The tip stays where the layout has it; only its tail follows the anchor, pointing up.
    PointArrowAt(tip, data.Anchor.x, true);
}

void ItemGramophoneGuide::Arrange(const PropGuideData&) {
    constexpr float kRightMargin = 140;
    View()->GetController("ctrl")->Select(1);
    tip->GetController("bubble_anim")->Select(1);
    // The request is not read here: the tip hangs from the screen's right edge. On a screen of
    // 750, a tip 400 wide starts at 210. One 600 wide would start at 10, and `KeepOnScreen` moves
    // it to 16.
    tip->SetX(UiRoot::Get()->Width() - tip->Width() - kRightMargin);
    KeepOnScreen(tip);
    PointArrowAt(tip, BoundsOf(View()->GetChild("gramophone")).Center().x);
}

void ItemFrozenGuide::OnCreate() {
    PropGuide::OnCreate();
    const Ref<UiComponent> frozenGroup = View()->GetChild<UiComponent>("count_down_time");
    frozenGroup->GetChild<UiText>("time_cout_down")
        ->SetText(Helper::ScendsTo_mmss(LevelRules::RowOf(CurrentLevel()).LevelTime));
    frozenGroup->GetChild<UiText>("frozen_count_down")
        ->SetText(fmt::format("{}s", LevelRules::PropRow(ItemTypeEnum::Frozen).PropParameter));
}

void ItemFrozenGuide::Arrange(const PropGuideData& data) {
    constexpr Vec2 kClockNudge{-1.5f, 0};
    constexpr float kTipRise = 30;
    const Ref<UiComponent> frozenGroup = View()->GetChild<UiComponent>("count_down_time");
    // Centres the clock copy on the anchor, less the nudge: a copy of 200 by 60 for (375, 100)
    // goes to (273.5, 70).
    frozenGroup->SetPosition(Vec2(data.Anchor) - frozenGroup->Size() * 0.5f + kClockNudge);
    DataEventListener::Hander()->Get<CountdownTimeEvent>();

    const float holeWidth = View()->GetChild("hole")->Width();
    // The tip's lower edge ends 30 above the anchor, and its left edge starts one hole's width to
    // the left of it.
    tip->SetPosition({data.Anchor.x - holeWidth, data.Anchor.y - tip->Height() - kTipRise});
    KeepOnScreen(tip);
    PointArrowAt(tip, data.Anchor.x);
    View()->GetController("tip_contr")->Select(1);
    View()->GetTransition("enter")->Play();
}

void ItemFrozenGuide::OnTap() {
    const Ref<UiTransition> exitTransition = View()->GetTransition("exit");
    // `Close` is handed to the exit transition instead of being called at once. A tap while that
    // plays is ignored, so it is not started over.
    if (!exitTransition->IsPlaying()) exitTransition->Play({this, &GuideSubView::Close});
}

void ItemChangeMusicGuide::Arrange(const PropGuideData& data) {
    constexpr float kTipShift = 205;
    const Ref<UiObject> musicMask = Light("music_name");
    // The tip hangs below the title, half the lit shape's height under the anchor. For an anchor
    // at 375 it starts at 170, so the tail's point lies 205 into the bubble, if that is wide
    // enough and `KeepOnScreen` has not moved it.
    tip->SetPosition({data.Anchor.x - kTipShift, data.Anchor.y + musicMask->Height() * 0.5f});
    KeepOnScreen(tip);
    tip->GetController("bubble_anim")->Select(0);
    PointArrowAt(tip, data.Anchor.x, true);
}

}  // namespace QuillonApp
