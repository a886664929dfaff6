/*
 * Shows the outcome of a period in three groups, the title, the content and the winners, and
 * clears it all away again. Show fills the groups from ZamboLogic and the users given to SetUsers,
 * starts the opening and sets a timer that hides the panel. Hiding goes through a fade or
 * directly, and both ways end in HideAndReset. The filling methods only switch parts on, so they
 * rely on HideAndReset having switched everything off before. SetUsers must therefore come before
 * Show, since a panel already shown is not filled again.
 */
#include "games/zambo/ui/UISettlementPanel.h"

#include <algorithm>

#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/ui/UIGamePanel.h"
#include "platform/engine/canvas/RectTransform.h"

namespace Zambo {
namespace {

constexpr std::size_t kRowCount = 3;

constexpr float kMaskAlpha = 0.8f;
constexpr Seconds kFadeInTime = 0.297;
constexpr Seconds kFadeOutTime = 0.73;

constexpr float kTitleStartScale = 0.4f;
constexpr Seconds kTitleGrowTime = 0.165;
constexpr float kTitleNarrowScale = 0.88f;
constexpr Seconds kTitleNarrowTime = 0.066;

const Vec3 kContentOffset{494, 0, 0};
constexpr Seconds kContentSlideTime = 0.36;
const Vec3 kBottomOffset{0, -46, 0};
constexpr Seconds kBottomSlideTime = 0.33;

void HideChildren(const Transform& parent) {
    // Reaches direct children only; what lies deeper keeps its own active flag.
    for (int i = 0; i < parent.ChildCount(); ++i) parent.Child(i)->Host().SetActive(false);
}

/// A rectangle that has not been created yet takes its place only when it is asked for it.
Vec3 PlaceOf(const Transform& group) {
    if (const auto rect = group.GetComponent<RectTransform>()) rect->GetRect();
    return group.LocalPosition();
}

}  // namespace

void UISettlementPanel::OnCreate() {
    TakeInstance();
    Bind();
    // Read before the first opening shifts the groups. Each opening starts from these places plus
    // an offset, so an interrupted one does not add to the next.
    contentPlace = PlaceOf(*LeftMoveParent);
    bottomPlace = PlaceOf(*BottomParent);
    Btn_Close->Host().SetActive(false);
    HideAndReset();
}

void UISettlementPanel::Bind() {
    BindPart(*this, _canvasGroup);
    BindPart(*this, Image_Mask, "Image_Mask");
    BindPart(*this, SuccessConfetti, "Effect/SuccessConfetti");
    BindPart(*this, FailedRain, "Effect/FailedRain");
    BindPart(*this, Btn_Close, "Btn_Close");

    BindPart(*this, TitleParent, "TitleParent");
    BindPart(*TitleParent, TitleParentCanvasGroup);
    BindPart(*TitleParent, Image_SuccessTitle, "Image_SuccessTitle");
    BindPart(*TitleParent, Image_FailedTitle, "Image_FailedTitle");

    BindPart(*this, LeftMoveParent, "LeftMoveParent");
    BindPart(*LeftMoveParent, LeftMoveParentCanvasGroup);
    BindPart(*LeftMoveParent, Image_SuccessContent, "Image_SuccessContent");
    BindPart(*LeftMoveParent, Text_SuccessKd, "Image_SuccessContent/Text_SuccessKd");
    BindPart(*LeftMoveParent, Image_FailedContent, "Image_FailedContent");
    BindPart(*LeftMoveParent, Text_FailedLucky, "Image_FailedContent/Text_FailedLucky");
    BindPart(*LeftMoveParent, Image_NotJoinTips, "Image_NotJoinTips");

    BindPart(*this, BottomParent, "BottomParent");
    BindPart(*BottomParent, BottomParentCanvasGroup);
    BindPart(*BottomParent, RankParent, "RankParent");
    BindPart(*BottomParent, Image_BottomTips, "Image_BottomTips");
    // The rows are filled in the order in which they are found here, so the first child takes the
    // first winner.
    rankItems = RankParent->GetComponentsInChildren<RankItem>(true);
    if (rankItems.size() != kRowCount) throw std::runtime_error("rankItem num is exception ...");
}

void UISettlementPanel::OnEnable() {
    Btn_Close->onClick.Add({this, [this] { Show(false, 0, false); }});
}

void UISettlementPanel::OnDisable() {
    if (Btn_Close) Btn_Close->onClick.Clear();
}

void UISettlementPanel::Show(bool isShow, Seconds duration, bool isForceClose) {
    // The active flag is the shown state. A panel that is fading out is still active: showing it
    // is ignored until the fade has ended, while a forced close cuts the fade short.
    if (Host().IsActiveSelf() == isShow) return;
    // The button is hidden on both ways and returns when the opening is complete.
    Btn_Close->Host().SetActive(false);
    if (!isShow) {
        // Otherwise the timer of a panel closed by hand could hide a later showing too soon.
        TimerManager::UnRegister(this);
        return isForceClose ? HideAndReset() : PlayClosing();
    }

    Host().SetActive(true);
    if (const auto panel = UIGamePanel::Ins()) panel->CloseMoreMenu();
    FillOwnOutcome();
    FillWinners();
    PlayOpening();
    // The time runs from the start of the opening, so the 0.987 s of sliding in count towards
    // `duration`.
    TimerManager::Register(this, duration, {this, [this] { Show(false, 0, false); }}, true);
}

void UISettlementPanel::FillOwnOutcome() {
    const auto logic = ZamboLogic::Instance();
    // Three outcomes exclude each other: not taking part, winning and losing. The winning view
    // needs both `IsInvestSuccess` and a list of winners that is not empty.
    if (!logic->IsJoin()) {
        Image_NotJoinTips->SetActive(true);
    } else if (logic->IsInvestSuccess && !m_userCache.empty()) {
        Image_SuccessTitle->SetActive(true);
        Image_SuccessContent->SetActive(true);
        Text_SuccessKd->SetText(ZamboHelper::KdFormatStr(logic->GetKds));
    } else {
        Image_FailedTitle->SetActive(true);
        Image_FailedContent->SetActive(true);
        Text_FailedLucky->SetText(ZamboHelper::KdFormatStr(logic->GetCurrencies()));
    }
}

void UISettlementPanel::FillWinners() {
    (m_userCache.empty() ? Image_BottomTips : RankParent)->SetActive(true);
    // Five users fill the three rows and the rest are ignored; two users leave the third row
    // hidden. The list is taken in its given order, without sorting.
    for (std::size_t i = 0; i < std::min(m_userCache.size(), rankItems.size()); ++i) {
        // Activated before SetData, which requires an active row.
        rankItems[i]->Host().SetActive(true);
        rankItems[i]->SetData(m_userCache[i]);
    }
}

void UISettlementPanel::PlayOpening() {
    Image_Mask->SetAlpha(0);
    LeftMoveParentCanvasGroup->SetAlpha(0);
    // The content starts 494 units to the right and the winners 46 below their places, both
    // transparent until their turn.
    LeftMoveParent->SetLocalPosition(contentPlace + kContentOffset);
    BottomParentCanvasGroup->SetAlpha(0);
    BottomParent->SetLocalPosition(bottomPlace + kBottomOffset);

    // The mask darkens for 0.297 s, the content slides for 0.36 s, then the winners rise and fade
    // in together for 0.33 s. The close button appears after the sum, 0.987 s.
    opening = Tween::Sequence(this)
                  .Append(Linear(Tween::Alpha(Image_Mask, kMaskAlpha, kFadeInTime)))
                  .AppendCallback([this] { LeftMoveParentCanvasGroup->SetAlpha(1); })
                  .Append(Linear(Tween::Move(LeftMoveParent, contentPlace, kContentSlideTime)))
                  .Append(Linear(Tween::Move(BottomParent, bottomPlace, kBottomSlideTime)))
                  .Join(Linear(Tween::Alpha(BottomParentCanvasGroup, 1, kBottomSlideTime)))
                  .OnComplete([this] { Btn_Close->Host().SetActive(true); });
    // For a player who did not take part FillOwnOutcome activates no title, and PopUpTitle would
    // end by starting the rain.
    if (ZamboLogic::Instance()->IsJoin()) PopUpTitle();
}

void UISettlementPanel::PopUpTitle() {
    TitleParent->SetLocalScale(Vec3(kTitleStartScale));
    TitleParentCanvasGroup->SetAlpha(0);
    // The fade is inserted at 0 and so runs alongside the growing. The effect waits for the end
    // and goes by which title FillOwnOutcome has activated.
    titleOpening =
        PopUp(TitleParent, kTitleGrowTime, kTitleNarrowScale, kTitleNarrowTime)
            .Insert(0, Linear(Tween::Alpha(TitleParentCanvasGroup, 1, kFadeInTime)))
            .OnComplete({this, [this] {
                             (Image_SuccessTitle->IsActiveSelf() ? SuccessConfetti : FailedRain)->SetActive(true);
                         }});
}

void UISettlementPanel::PlayClosing() {
    HideEffects();
    // A fade already running is kept; starting another would put two tweens on the same alpha.
    if (closing) return;
    closing = Linear(Tween::Alpha(_canvasGroup, 0, kFadeOutTime)).OnComplete({this, &UISettlementPanel::HideAndReset});
}

void UISettlementPanel::StopAllAnimation() {
    opening.Kill();
    titleOpening.Kill();
    closing.Kill();
}

void UISettlementPanel::HideEffects() {
    SuccessConfetti->SetActive(false);
    FailedRain->SetActive(false);
}

void UISettlementPanel::HideAndReset() {
    // Comes first, so that no tween changes the alpha or the places after they are reset.
    StopAllAnimation();
    Host().SetActive(false);
    // PlayOpening does not touch this alpha, so after a fade the next showing would otherwise stay
    // invisible.
    _canvasGroup->SetAlpha(1);
    HideEffects();
    for (const Ref<Transform>& group : {TitleParent, LeftMoveParent, BottomParent}) HideChildren(*group);
    // The rows lie below `RankParent`, out of reach of HideChildren. Left active, an old third row
    // would reappear in a period with two winners.
    for (const Ref<RankItem>& row : rankItems) row->Host().SetActive(false);
}

}  // namespace Zambo
