/*
 * Shows the player's power and acorns in two bars that slide in and out by state. Events from the
 * bus set the numbers at once or let them count up, and a timer call keeps the countdowns current.
 * `powerValue` and `acornValue` hold what is on screen, which may lag behind the stored amounts.
 * Actions that wait for a state change gather in `AniComplete` and run when a transition ends.
 */
#include "games/quillon/pages/EconomyView.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/BuyAcornPopup.h"
#include "games/quillon/popups/BuyItemPopup.h"
#include "games/quillon/popups/BuyPowerPopup.h"
#include "games/quillon/popups/TimeOverPopup.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/PopupHelper.h"
#include "games/quillon/view/TimeHelper.h"

namespace QuillonApp {
namespace {

constexpr int kNextPowerText = 1;
constexpr std::int64_t kMostPowerShown = 999;
constexpr Seconds kAcornCountTime = 0.6;
constexpr Seconds kPowerCountTime = 0.3;
constexpr EconomyType kBothCurrencies = EconomyType::Power | EconomyType::Acorn;

// The cast comes before the division, which keeps the fraction. Power above `kFullPower` still
// fills the bar to 1.
float FillOf(std::int64_t power) {
    return static_cast<float>(std::min(power, kFullPower)) / kFullPower;
}

// Goes back to frame 0 in both cases, so that the next gain plays from the beginning. The play-end
// handler calls it with false to hide the effect.
void ShowGain(const Ref<UiMovieClip>& effect, bool gained) {
    effect->SetVisible(gained);
    effect->SetPlaying(false);
    effect->SetFrame(0);
    if (gained) effect->PlayOnce();
}

bool IsLevelOver() {
    return GameDataHander::Ins()->isGameScence && GameDataHander::Ins()->IsGameOver;
}

}  // namespace

void EconomyView::OnCreate() {
    View()->Center();
    // The order matters: the first call fills this view's own parts, among them `power` and
    // `acorn`, which the next two calls search.
    PageHelper::SetGComponentValue(View(), *this);
    PageHelper::SetGComponentValue(power, powerBar);
    PageHelper::SetGComponentValue(acorn, acornBar);
    for (const Ref<UiMovieClip>& effect : {powerBar.effect, acornBar.effect}) {
        ShowGain(effect, false);
        effect->onPlayEnd.Add(this, [effect] { ShowGain(effect, false); });
    }
    power->onClick.Add(this, &EconomyView::PowerBarClick);
    acorn->onClick.Add(this, &EconomyView::AcornBarClick);
    // Whichever of these ends first runs all the waiting actions; those that end later find the
    // list empty.
    for (const Ref<UiTransition>& transition : {power_show, power_hidden, acorn_show})
        transition->SetHook("complete", {this, &EconomyView::RunAniComplete});

    RefreshEconomy({.economyType = kBothCurrencies});
    Listen();
    // Sent after `Listen`, since this view's own `InitInfiniterTime` is to receive it.
    DataEventListener::Hander()->Sender(
        EconomyInfiniteTimeDataEvent{.time = GameDataEx::GetPowerInfiniteRemaining(Player().BaseData)});
}

void EconomyView::Listen() {
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<PowerInfiniteChangeEvent>(this, &EconomyView::ShowPowerInfinite);
    // `ShowPowerNormal` switches the unlimited look off, and `ShowPowerInfinite` switches it on
    // again if time is left. The other way round, the normal look would win.
    bus->Register<RecoveryPowerTimeChangeEvent>(this, [this] {
        ShowPowerNormal();
        ShowPowerInfinite();
    });
    bus->Register<EconomyEffectEvent>(this, &EconomyView::EconomyEffect);
    bus->Register<EconomyInfiniteTimeDataEvent>(this, &EconomyView::InitInfiniterTime);
    bus->Register<EconomyEffectArriveEvent>(this, &EconomyView::EconomyEffectArrive);
    bus->Register<RefreshEconomyEvent>(this, &EconomyView::RefreshEconomy);
    TimeHelper::Ins()->ElspsedCall.Add({this, [this](LocalDateTime) { UpdateTimer(); }});
}

void EconomyView::OnEnable() {
    ShowPower();
}

EconomyStateType EconomyView::State() const {
    return static_cast<EconomyStateType>(state->Selected());
}

// Enters the state even when it is already selected, so its transitions play again. The overload
// with an action does not.
void EconomyView::StateChange(EconomyStateType next) {
    DebugManager::Log(fmt::format("StateChange {} -> {}", EnumName(State()), EnumName(next)), "StateChange");
    Enter(next);
}

void EconomyView::StateChange(EconomyStateType next, Action complete) {
    // Stored before `Enter`, so that the transition's end finds it.
    AniComplete.push_back(std::move(complete));
    if (next != State()) return Enter(next);

    // No transition will play for a state that is already selected, so nothing else would run the
    // action.
    RunAniComplete();
    if (next == EconomyStateType::Hidden) RefreshEconomy({.economyType = kBothCurrencies});
    ShowPower();
}

void EconomyView::Enter(EconomyStateType next) {
    using enum EconomyStateType;
    // Hidden first; `ShowPower` below brings it back if the new state calls for it. The state has
    // to be selected before that, because `ShowPowerNormal` reads it.
    recover_countdown->SetVisible(false);
    state->Select(static_cast<int>(next));
    if (next == Show || next == Award || next == Power) {
        // Stopped so that two transitions do not move the same bar at once.
        power_hidden->Stop();
        power_show->Play();
    }
    if (next == Show || next == Award || next == Acorn) {
        acorn_hidden->Stop();
        acorn_show->Play();
    }
    // Ends any running count and puts the stored amounts in place, so the bars are up to date when
    // they next appear.
    if (next == Hidden) RefreshEconomy({.economyType = kBothCurrencies});
    ShowPower();
    DataEventListener::Hander()->Sender(CurrencyBarsEvent{.isShowing = next != Hidden});
}

void EconomyView::RunAniComplete() {
    // The list is emptied before the first action runs, so an action that calls `StateChange` adds
    // to a new list and not to the one being walked.
    for (const Action& complete : std::exchange(AniComplete, {})) complete();
}

Vec3 EconomyView::GetPowerIconPosition() const {
    return UiHelperEx::UiLocalToGlobal(powerBar.power_icon);
}

Vec3 EconomyView::GetAcornIconPosition() const {
    return UiHelperEx::UiLocalToGlobal(acornBar.icon);
}

void EconomyView::RefreshEconomy(const RefreshEconomyEvent& event) {
    const BaseData& base = Player().BaseData;
    if (HasFlag(event.economyType, EconomyType::Power)) {
        // A count still running would write its own values over the stored fill in its next steps.
        powerCount.Kill();
        SetPowerValue(base.PowerN);
        powerBar.power_value->SetFillAmount(FillOf(base.PowerN));
    }
    if (HasFlag(event.economyType, EconomyType::Acorn)) {
        acornCount.Kill();
        SetAcornValue(base.AcornN);
    }
}

void EconomyView::EconomyEffect(const EconomyEffectEvent& event) {
    if (HasFlag(event.economyType, EconomyType::Acorn)) CountAcorns();
    if (HasFlag(event.economyType, EconomyType::Power)) CountPower();
}

void EconomyView::EconomyEffectArrive(const EconomyEffectArriveEvent& event) {
    if (HasFlag(event.economyType, EconomyType::Acorn)) acorn_hidden->Play();
    if (HasFlag(event.economyType, EconomyType::Power)) power_hidden->Play();
}

void EconomyView::CountAcorns() {
    const std::int64_t stored = Player().BaseData.AcornN;
    // Compares with the number on screen, so it must come before the count changes it. A loss
    // shows no effect.
    ShowGain(acornBar.effect, acornValue < stored);
    acornCount.Kill();
    // Starts from the shown number. If a count from 100 to 150 is cut off at 120 by a new total of
    // 170, the next one runs from 120 to 170.
    acornCount = Tween::To(
        this, [this] { return acornValue; }, [this](std::int64_t value) { SetAcornValue(value); }, stored,
        kAcornCountTime);
}

// Unlike the acorns, the number jumps at once and only the fill of the bar moves. The gain is
// worked out first, as `SetPowerValue` overwrites the old value.
void EconomyView::CountPower() {
    const std::int64_t stored = Player().BaseData.PowerN;
    ShowGain(powerBar.effect, powerValue < stored);
    SetPowerValue(stored);
    powerCount.Kill();
    powerCount =
        Tween::To(powerBar.power_value, &UiImage::FillAmount, &UiImage::SetFillAmount, FillOf(stored), kPowerCountTime);
    ShowPower();
}

void EconomyView::SetPowerValue(std::int64_t value) {
    // Kept without the cap: a power of 1200 is shown as 999, yet later gains are compared with
    // 1200.
    powerValue = value;
    powerBar.power_context->SetText(fmt::format("{}/{}", std::min(value, kMostPowerShown), kFullPower));
}

void EconomyView::SetAcornValue(std::int64_t value) {
    acornValue = value;
    acornBar.value->SetText(std::to_string(value));
}

void EconomyView::ShowPower() {
    if (GameDataEx::GetPowerInfiniteRemaining(Player().BaseData) > 0)
        ShowPowerInfinite();
    else
        ShowPowerNormal();
}

void EconomyView::ShowPowerInfinite() {
    // Kept for `UpdateTimer`, which updates the unlimited time only while this is above 0.
    infiniteTime = GameDataEx::GetPowerInfiniteRemaining(Player().BaseData);
    if (infiniteTime <= 0) return;
    powerBar.show_unlimited_contr->Select(1);
    recover_countdown->SetVisible(false);
}

void EconomyView::ShowPowerNormal() {
    powerBar.show_unlimited_contr->Select(0);
    if (Player().BaseData.PowerN >= kFullPower)
        recover_countdown->SetVisible(false);
    else if (State() == EconomyStateType::Show)
        NormalTimeUpdate();
}

void EconomyView::UpdateTimer() {
    // The call in which the time reaches 0 still goes through `InfiniteUpdate`, which switches to
    // the normal look. After that the condition is false and it stops.
    if (infiniteTime > 0) InfiniteUpdate();
    // Also runs during unlimited power; `NormalTimeUpdate` then sets the text but does not show
    // it.
    if (Player().BaseData.PowerN < kFullPower) NormalTimeUpdate();
}

void EconomyView::InfiniteUpdate() {
    infiniteTime = std::max<std::int64_t>(0, GameDataEx::GetPowerInfiniteRemaining(Player().BaseData));
    if (infiniteTime == 0) ShowPowerNormal();
    powerBar.unlimited_context->SetText(Helper::ScendsTo_mmss(infiniteTime));
}

void EconomyView::NormalTimeUpdate() {
    const std::int64_t untilFull = GameDataEx::GetPowerRecoverRemaining(Player().BaseData);
    if (untilFull <= 0) return recover_countdown->SetVisible(false);

    const int unit = GlobalConfig::Ins()->PowerRecoverUnit;
    // Time until the next point, from 1 to `unit`. With a unit of 300 and 601 seconds until full
    // it gives 600 % 300 + 1 = 1, and with 600 it gives 300, where a plain remainder would give 0.
    // A unit of 0 would divide by zero, so the whole time is shown instead.
    const std::int64_t untilNext = unit > 0 ? (untilFull - 1) % unit + 1 : untilFull;
    recover_countdown->SetText(GameText(kNextPowerText, Helper::ScendsTo_mmss(untilNext)));
    if (State() == EconomyStateType::Show && powerBar.show_unlimited_contr->Selected() == 0)
        recover_countdown->SetVisible(true);
}

void EconomyView::InitInfiniterTime(const EconomyInfiniteTimeDataEvent& event) {
    powerBar.unlimited_context->SetText(Helper::ScendsTo_mmss(std::max<std::int64_t>(0, event.time)));
    recover_countdown->SetVisible(false);
}

void EconomyView::PowerBarClick() {
    if (!IsLevelOver()) BuyPowerPopup::Open(kOpenedByPlayer);
}

void EconomyView::AcornBarClick() {
    const Ref<EventBlackboard> shown = EventBlackboard::Ins();
    // Does not open the acorn popup over itself. Once the level is over, only the time-over popup
    // may lead to it.
    if (shown->IsPopup<BuyAcornPopup>() || (IsLevelOver() && !shown->IsPopup<TimeOverPopup>())) return;
    const bool fromShop = shown->IsPopup<BuyPowerPopup>() || shown->IsPopup<BuyItemPopup>();
    // Coming from one of the two shop popups counts as opened by the game, not by the player. The
    // popup now on screen is passed along as well.
    BuyAcornPopup::Open(shown->popupType, fromShop ? kOpenedByGame : kOpenedByPlayer);
}

}  // namespace QuillonApp
