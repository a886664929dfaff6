/*
 * Runs the newbie guide's three steps in one pooled content: two that have the player drag a
 * sentence, and one that points at the style button. `SetData` first clears what an earlier step
 * left, then swaps between two sets of masks. On the board, a top panel cut around the question
 * and a bottom panel cut around the tiles meet at a seam; for the style button, one mask takes
 * their place. The button's label follows `GameStyleRemind` from creation on.
 */
#include "games/quillon/guides/NewbieGuide.h"

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/GuideLayout.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr int kStyleUnlockedText = 3;
constexpr int kNewStyleText = 4;
constexpr int kChangeStyleText = 5;
constexpr int kFirstStepText = 56;
constexpr int kSecondStepText = 57;
constexpr int kStyleStepText = 58;

constexpr Seconds kFingerTimePerTile = 0.35;
constexpr Seconds kFingerRest = 0.5;

}  // namespace

void NewbieGuide::OnCreate() {
    GuideSubView::OnCreate();
    const Ref<UiComponent> view = View();
    maskCom = view->GetChild<UiComponent>("mask");
    topMaskCom = view->GetChild<UiComponent>("top");
    bottonMaskCom = view->GetChild<UiComponent>("botton");
    problemMask = view->GetChild("problem_mask");
    step1Mask = bottonMaskCom->GetChild<UiComponent>("newbie1_mask");
    step2Mask = bottonMaskCom->GetChild<UiComponent>("newbie2_mask");
    step1Com = view->GetChild<UiComponent>("newbie1_finger");
    tipStep = view->GetChild<UiComponent>("tip_step");
    compGuideTran = view->GetTransition("marker_guide");

    btnStyleChange = view->GetChild<UiComponent>("btn_style_change");
    tip = btnStyleChange->GetChild<UiComponent>("tip");
    handClick = btnStyleChange->GetChild<UiComponent>("n8")->GetTransition("click");
    GameHelper::ResizeTipPanel(tip->GetChild<UiText>("content"), GameText(kStyleStepText));
    // The call is taken out before it runs, so a second tap finds none left, and the call itself
    // may set a new one.
    btnStyleChange->onClick.Add(this, [this] { std::exchange(OnClickCall, nullptr)(); });

    const Ref<UiComponent> button = btnStyleChange->GetChild<UiComponent>("btn_style_change");
    newStyleController = button->GetController("new_style");
    changeText = button->GetChild<UiText>("change");
    changeText->SetText(GameText(kChangeStyleText));
    button->GetChild<UiText>("title")->SetText(GameText(kStyleUnlockedText));
    Player().LevelData.GameStyleRemind.Subscribe({this, &NewbieGuide::UpdateRemind});
}

void NewbieGuide::OnEnable() {
    compGuideTran->Stop();
    AllowTouches(TouchableTiles::Sentence);
}

void NewbieGuide::OnDisable() {
    GuideSubView::OnDisable();
    AllowTouches(TouchableTiles::All);
    // `Restore` checks the parts for null but not `handClick`, so it is only run once `OnCreate`
    // has found that.
    if (handClick) Restore();
}

void NewbieGuide::Restore() {
    for (const Ref<UiComponent>& part : {step1Mask, step1Com, step2Mask, tipStep, tip, btnStyleChange}) {
        if (part) part->SetVisible(false);
    }
    // The finger's sequence loops without end, so hiding the finger would not stop it.
    Tween::KillByTarget(step1Com);
    handClick->Stop();
}

// The value picks both the text and the controller's page. One outside 0 to 2, such as 3, leaves
// the text as it was and selects page 0.
void NewbieGuide::UpdateRemind(int remind) {
    constexpr std::array kTexts{kChangeStyleText, kStyleUnlockedText, kNewStyleText};
    const bool isKnown = remind >= 0 && remind < std::ssize(kTexts);
    if (isKnown) changeText->SetText(GameText(kTexts[remind]));
    newStyleController->Select(isKnown ? remind : 0);
}

void NewbieGuide::SetData(const GuideData& data) {
    const auto& request = dynamic_cast<const NewbieGuideData&>(data);
    OnClickCall = Both(OnClickCall, request.OnClickCall);
    maskCom->GetController("visible")->Select(1);
    // Another step leaves the parts as they are, since the return comes before `Restore`.
    if (request.Step < 1 || request.Step > 3) return;

    Restore();
    const bool onBoard = request.Step != 3;
    maskCom->SetVisible(!onBoard);
    topMaskCom->SetVisible(onBoard);
    bottonMaskCom->SetVisible(onBoard);
    problemMask->SetVisible(onBoard);
    if (onBoard)
        ShowSentence(request);
    else
        ShowStyleButton(request.Anchor);
}

void NewbieGuide::ShowSentence(const NewbieGuideData& data) {
    const Vec2 problemSize = problemMask->Size();
    const float top = data.problemVecter.y - problemSize.y * 0.5f;
    problemMask->SetPosition({data.problemVecter.x - problemSize.x * 0.5f, top});
    topMaskCom->SetMask(problemMask, true);
    // The seam is the question area's lower edge. With its middle at y 400 and a height of 200,
    // `top` is 300 and the seam 500, so the top panel is 500 high and the bottom one takes the
    // rest of the screen.
    const float seam = top + problemSize.y;
    topMaskCom->SetHeight(seam);
    bottonMaskCom->SetHeight(UiRoot::Get()->Height() - seam);

    // The hole lies in the bottom panel, which begins at the seam.
    const bool isFirst = data.Step == 1;
    const Ref<UiComponent> hole = isFirst ? step1Mask : step2Mask;
    const Vec2 panelCorner{0, seam};
    std::vector<Vec2> tiles;
    // Root coordinates become the panel's: with the seam at 500, a tile at (100, 700) is cut at
    // (100, 200).
    for (const Vec2& tile : data.tiles) tiles.push_back(tile - panelCorner);
    GuideLayout::CutTiles(hole, Vec2(data.Anchor) - panelCorner, tiles);
    bottonMaskCom->SetMask(hole, true);
    if (isFirst) TraceWithFinger(data);

    GameHelper::ResizeTipPanel(tipStep->GetChild<UiText>("content"),
                               GameText(isFirst ? kFirstStepText : kSecondStepText));
    // A long text may move the tip along to stay on the screen; its tail points at the first tile.
    tipStep->SetPosition({data.Anchor.x, data.Anchor.y - tipStep->Height()});
    GuideLayout::KeepOnScreen(tipStep);
    tipStep->GetController("bubble_anim")->Select(0);
    // The hole is as large as one tile, so half its width beyond the anchor is the first tile's
    // middle. This comes after `KeepOnScreen`, because the tail is placed relative to where the
    // bubble ends up.
    GuideLayout::PointArrowAt(tipStep, data.Anchor.x + hole->Width() * 0.5f);
    tipStep->SetVisible(true);
    compGuideTran->Play();
}

void NewbieGuide::TraceWithFinger(const NewbieGuideData& data) {
    const Ref<UiObject> finger = step1Com;
    finger->SetPosition(data.Anchor);
    finger->SetOffset(Vec2(0));
    finger->SetVisible(true);
    // Without tiles the finger just rests at the anchor; `front()` below needs at least one.
    if (data.tiles.empty()) return;

    std::vector<Vec3> way;
    // The way is made of offsets from the first tile, so it begins at (0, 0) and the finger keeps
    // its position while only its offset moves.
    for (const Vec2& tile : data.tiles) way.emplace_back(tile - data.tiles.front(), 0);
    // Worked out before `way` is moved into the tween, after which its size can't be relied on.
    // Three tiles take 1.05 seconds, and each round then rests for half a second.
    const Seconds duration = kFingerTimePerTile * static_cast<double>(way.size());
    const Tween stroke = Tween::Path(
        finger, [] { return Vec3(0); }, [finger](Vec3 offset) { finger->SetOffset(offset); }, std::move(way), duration);
    Tween::Sequence(finger).Append(stroke.SetEase(Ease::InOutSine)).AppendInterval(kFingerRest).SetLoops(-1);
}

// The hand's loop started here goes on until `Restore` stops it.
void NewbieGuide::ShowStyleButton(Vec2 corner) {
    btnStyleChange->SetPosition(corner);
    btnStyleChange->SetVisible(true);
    tip->SetVisible(true);
    btnStyleChange->GetController("c1")->Select(1);
    TransitionHelper::LoopPlay(handClick);
}

}  // namespace QuillonApp
