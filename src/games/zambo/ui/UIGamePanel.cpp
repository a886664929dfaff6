/*
 * Moves the table between betting and open cards, either at once or by animation. SetTableState
 * jumps to a state, while OpenCards and CloseCards start routines that turn the cards, move the
 * bet row and show or fade the pattern. Both ways share the IsOpenCard flag of ZamboLogic and the
 * timer that closes the cards. SetCardsResult supplies the faces and the pattern independently of
 * these movements, so it belongs before the cards are seen. A periodic tick hands the panel to
 * ZamboLogic, which drives it from there.
 */
#include "games/zambo/ui/UIGamePanel.h"

#include <fmt/format.h>

#include "framework/scheduling/TimerManager.h"
#include "games/zambo/game/ZamboHelper.h"
#include "games/zambo/game/ZamboLogic.h"
#include "games/zambo/language/ZamboLanguage.h"
#include "games/zambo/ui/ResCacher.h"
#include "games/zambo/ui/UIOnlinePlayerPanel.h"
#include "games/zambo/ui/UISettlementPanel.h"

namespace Zambo {
namespace {

constexpr Seconds kTickPeriod = 0.02;
constexpr std::size_t kCardCount = 3;
constexpr const char* kCloseCardsTimer = "CloseCards";
constexpr Seconds kLongestOpenTime = 10;

const Vec3 kRowRest{0, -126.5f, 0};
const Vec3 kRowLowered{0, -326.5f, 0};
constexpr Seconds kRowMoveTime = 0.264;

constexpr Seconds kPatternDelay = 0.495;
constexpr Seconds kSettlementDelay = 2.33;
constexpr Seconds kFlipBackTime = 0.33;

constexpr Seconds kPatternGrowTime = 0.1;
constexpr float kPatternNarrowScale = 0.9f;
constexpr Seconds kPatternNarrowTime = 0.065;
constexpr Seconds kPatternFadeTime = 0.132;

}  // namespace

void UIGamePanel::OnCreate() {
    TakeInstance();
    BindPart(*this, Text_Title, "Text_Title");
    BindPart(*this, YaParent, "YaParent");
    BindPart(*this, CardParent, "CardParent");
    BindPart(*this, Image_CardResult, "Image_CardResult");
    BindPart(*this, Btn_More, "Btn_More");
    BindPart(*this, Btn_CloseMoreMenu, "Btn_CloseMoreMenu");
    BindPart(*this, PopUp_MoreMenu, "PopUp_MoreMenu");
    // Looked up first because a scene may lack this effect; PopUpPattern then skips it.
    if (Host().Find("UV_CardResult")) BindPart(*this, UV_CardResult, "UV_CardResult");
    BindItems();

    YaParent->SetLocalPosition(kRowRest);
    for (const auto& part :
         std::initializer_list<Ref<Component>>{Image_CardResult, UV_CardResult, Btn_CloseMoreMenu, PopUp_MoreMenu})
        if (part) part->Host().SetActive(false);
    // The registration lasts from creation to OnDestroy; OnDisable does not remove it.
    TimerManager::Register(this, kTickPeriod, {this, &UIGamePanel::OnTick});
}

void UIGamePanel::BindItems() {
    yaItems = YaParent->Host().GetComponentsInChildren<YaItem>(true);
    if (yaItems.size() != kPokerResultTypes.size()) throw std::runtime_error("yaItems num is exception ...");
    // The order of the children in the scene decides which bet each one stands for, so reordering
    // them there changes the bets.
    for (std::size_t i = 0; i < yaItems.size(); ++i) yaItems[i]->SetPokerType(kPokerResultTypes[i]);

    cardItems = CardParent->Host().GetComponentsInChildren<CardItem>(true);
    if (cardItems.size() != kCardCount) throw std::runtime_error("cardItems num is exception ...");
    for (std::size_t i = 0; i < cardItems.size(); ++i) cardItems[i]->InitCard(static_cast<int>(i));
}

void UIGamePanel::OnEnable() {
    Btn_More->onClick.Add({this, &UIGamePanel::OnClickMore});
    Btn_CloseMoreMenu->onClick.Add({this, [this] { CloseMoreMenu(); }});
}

void UIGamePanel::OnDisable() {
    if (Btn_More) Btn_More->onClick.Clear();
    if (Btn_CloseMoreMenu) Btn_CloseMoreMenu->onClick.Clear();
}

void UIGamePanel::OnDestroy() {
    TimerManager::UnRegister(this);
}

void UIGamePanel::OnTick() {
    if (const auto logic = ZamboLogic::Instance()) logic->Tick(*this);
}

void UIGamePanel::OnClickMore() {
    // The close button doubles as the mark of an open menu, so a second click on the way does
    // nothing.
    if (Btn_CloseMoreMenu->Host().IsActiveSelf() || !ZamboLogic::Instance()) return;
    Btn_CloseMoreMenu->Host().SetActive(true);
    PopUp_MoreMenu->Show(true);
}

void UIGamePanel::CloseMoreMenu(Action onComplete) {
    // Either of the two being active still counts as open; with both inactive `onComplete` is
    // dropped without a call.
    if (!Btn_CloseMoreMenu->Host().IsActiveSelf() && !PopUp_MoreMenu->Host().IsActiveSelf()) return;
    PopUp_MoreMenu->Show(false, std::move(onComplete));
    Btn_CloseMoreMenu->Host().SetActive(false);
}

void UIGamePanel::SetTimeText(float time) {
    constexpr auto kWindow = static_cast<float>(ZamboLogic::kBettingSeconds);
    // Times outside the window become 0, which also keeps the fill of the clock between 0 and 1.
    const float shown = time > kWindow || time < 0 ? 0 : time;
    Text_Title->SetText(
        Strings::Substitute(ZamboLanguage::GetLanguageStr(LanguageConfigKey::BettingTime), {fmt::to_string(shown)}));
    if (Image_Clock) Image_Clock->SetFillAmount(shown / kWindow);
}

void UIGamePanel::SetYaBtnData(const Cards& myCard, const std::optional<Cards>& cards) {
    if (!cards) return;
    // The type's value is used as the index here, whereas BindItems goes by position in the list.
    // The two agree only while `kPokerResultTypes` names the types in the order of their values,
    // starting at 0.
    for (const PokerResultType type : kPokerResultTypes)
        yaItems.at(static_cast<std::size_t>(type))->SetYaKd(myCard.Of(type), cards->Of(type));
}

void UIGamePanel::CheckResumeYaBtn() {
    for (const Ref<YaItem>& button : yaItems) button->CheckResumeYaBtnState();
}

void UIGamePanel::ResetYaItem() {
    for (const Ref<YaItem>& button : yaItems) button->ResetYa();
}

void UIGamePanel::SetYaBtnToGrey(bool isGrey) {
    for (const Ref<YaItem>& button : yaItems) button->SetGrey(isGrey);
}

void UIGamePanel::ShowInvest(bool isWaitNextInvest) {
    SetTableState(false);
    // When the player can still bet in this period, the amounts on the bet row stay as they are.
    if (!isWaitNextInvest) return;
    ResetYaItem();
    SetYaBtnToGrey(true);
}

void UIGamePanel::ShowOpenCard() {
    SetTableState(true);
    ResetYaItem();
}

void UIGamePanel::SetTableState(bool isOpen) {
    ZamboLogic::Instance()->IsOpenCard = isOpen;
    // A timer left from an earlier opening would otherwise close the cards in the middle of the
    // new state.
    TimerManager::UnRegister(kCloseCardsTimer);
    // This comes before the lines that set the state: completing a tween puts the row or the
    // picture at that tween's end, which may be the opposite of what is wanted here.
    StopAllAnimation();
    Image_CardResult->GetTransform()->SetLocalScale(Vec3(1));
    Image_CardResult->SetAlpha(1);
    Image_CardResult->Host().SetActive(isOpen);
    for (const Ref<CardItem>& card : cardItems) card->SetCardState(isOpen);
    YaParent->SetLocalPosition(isOpen ? kRowLowered : kRowRest);
}

void UIGamePanel::SetCardsResult(const std::optional<PokerResult>& pokerResult) {
    if (!pokerResult) return;
    ZamboHelper::Log(pokerResult->ToString());
    const Ref<Sprite> pattern = ResCacher::Ins()->PatternSprite(pokerResult->GetPokerType());
    Image_CardResult->SetSprite(pattern);
    // With no sprite for the pattern the image is switched off by itself; whether its object is
    // active remains a matter of the opening and closing.
    Image_CardResult->SetEnabled(static_cast<bool>(pattern));

    std::vector<PokerCard> dealt = pokerResult->GetPokerCards();
    // Brings the list to one entry per card, so the loop stays within `cardItems`: of two dealt
    // cards the third becomes a default `PokerCard`, and a fourth is cut off.
    dealt.resize(cardItems.size());
    for (std::size_t i = 0; i < dealt.size(); ++i) cardItems[i]->SetData(dealt[i].suit, dealt[i].rank);
    ZamboLogic::Instance()->IsGetOpenCardResult = true;
}

void UIGamePanel::OpenCards(bool isShowSettlementPanel, Seconds showSettlementPanelDuration) {
    const auto logic = ZamboLogic::Instance();
    // Reads the old flag and sets it in one step, so a repeated call neither restarts the
    // animation nor extends the timer.
    if (std::exchange(logic->IsOpenCard, true)) return;
    CloseMoreMenu();
    logic->CloseWebview(false);
    opening = StartRoutine(PlayOpening(isShowSettlementPanel, showSettlementPanelDuration));
    // A fallback for when nobody calls CloseCards within that time; an earlier CloseCards removes
    // it.
    TimerManager::Register(kCloseCardsTimer, kLongestOpenTime, {this, &UIGamePanel::CloseCards}, true);
}

Task<> UIGamePanel::PlayOpening(bool isShowSettlementPanel, Seconds duration) {
    MoveBetRow(kRowLowered);
    for (const Ref<CardItem>& card : cardItems) card->PlayCardForward();
    // The pattern pops up 0.495 s after the cards begin to turn, and the settlement follows 2.33 s
    // later, at 2.825 s.
    co_await Wait(kPatternDelay);
    PopUpPattern();
    co_await Wait(kSettlementDelay);
    // Looked up after the waits, since the panel or the logic may have gone in the meantime.
    const auto settlement = UISettlementPanel::Ins();
    if (isShowSettlementPanel && settlement && ZamboLogic::Instance()) settlement->Show(true, duration, false);
}

void UIGamePanel::CloseCards() {
    TimerManager::UnRegister(kCloseCardsTimer);
    // The bets and the online players are cleared even when the cards are not open; the flag below
    // guards just the animation.
    ResetYaItem();
    if (const auto players = UIOnlinePlayerPanel::Ins()) players->ResetPanel();
    if (!std::exchange(ZamboLogic::Instance()->IsOpenCard, false)) return;
    // After a very late result the opening still runs, and would go on into the next period.
    StopAllAnimation();
    closing = StartRoutine(PlayClosing());
}

Task<> UIGamePanel::PlayClosing() {
    for (const Ref<CardItem>& card : cardItems) card->PlayCardBackwardRotate();
    // The row and the pattern wait until the cards have had 0.33 s to turn back, then move and
    // fade together.
    co_await Wait(kFlipBackTime);
    MoveBetRow(kRowRest);
    FadeOutPattern();
    if (const auto logic = ZamboLogic::Instance()) logic->IsGetOpenCardResult = false;
}

void UIGamePanel::StopAllAnimation() {
    // The routines must stop as well as the tweens: a PlayOpening still waiting would otherwise
    // pop up the pattern later.
    opening.Stop();
    closing.Stop();
    for (const Ref<CardItem>& card : cardItems) card->StopAllAnimation();
    // Completed rather than killed, so that the row ends at one of its two places and not between
    // them.
    rowMoving.Complete();
    patternAppearing.Complete();
    patternFading.Complete();
}

void UIGamePanel::MoveBetRow(Vec3 position) {
    // Two tweens at once would pull the row in different directions; the new one sets out from
    // wherever the row stands.
    rowMoving.Kill();
    rowMoving = Linear(Tween::Move(YaParent, position, kRowMoveTime));
}

void UIGamePanel::PopUpPattern() {
    const Ref<Transform> picture = Image_CardResult->GetTransform();
    // Shrunk before it is activated, so that it does not flash up at full size.
    picture->SetLocalScale(Vec3(0));
    picture->Host().SetActive(true);
    patternAppearing = PopUp(picture, kPatternGrowTime, kPatternNarrowScale, kPatternNarrowTime);
    if (!UV_CardResult) return;
    UV_CardResult->Host().SetActive(true);
    UV_CardResult->Play({this, [this] { UV_CardResult->Host().SetActive(false); }}, 1);
}

void UIGamePanel::FadeOutPattern() {
    patternFading =
        Linear(Tween::Alpha(Image_CardResult, 0, kPatternFadeTime)).OnComplete([picture = Image_CardResult] {
            // Opaque again once hidden: PopUpPattern resets the scale but not the alpha, so the
            // next pattern would otherwise stay invisible.
            picture->Host().SetActive(false);
            picture->SetAlpha(1);
        });
}

}  // namespace Zambo
