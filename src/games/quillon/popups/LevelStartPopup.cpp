/*
 * Leads from the start popup into a level. With unlimited power a click plays infinite_show; with
 * too little power it opens the shop; otherwise the cost is paid, an icon flies from the bar to
 * the popup, and power_show plays. Both transitions reach LevelStartAsync through a hook, which
 * closes the popup, fades and loads the game.
 */
#include "games/quillon/popups/LevelStartPopup.h"

#include <fmt/format.h>
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/popups/BuyPowerPopup.h"
#include "games/quillon/startup/GameScenes.h"
#include "games/quillon/view/FadeView.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/UIFlyEfiice.h"

namespace QuillonApp {
namespace {

constexpr int kStartText = 6;

constexpr Vec3 kFlightShift{-23, -23, 0};
constexpr float kFlightStartScale = 0.53f;
constexpr float kFlightEndShare = 0.9f;  ///< Of the popup's icon.
constexpr float kIconSize = 120;
constexpr Seconds kFlightTime = 0.5;

}  // namespace

void LevelStartPopup::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    btn->GetChild<UiText>("n2")->SetText(GameText(kStartText));
    btn->onClick.Add(this, &LevelStartPopup::OnStartClick);
    // The level starts from this hook inside the transition, not from the click. Both transitions
    // must keep a label of this name, or the click would lead nowhere.
    power_show->SetHook("comperd", {this, &LevelStartPopup::LevelStartAsync});
    infinite_show->SetHook("comperd", {this, &LevelStartPopup::LevelStartAsync});
}

void LevelStartPopup::OnEnable() {
    power_hide->Play();
    // Decides just what is displayed. OnStartClick asks again, so time that runs out while the
    // popup is open is noticed.
    const bool isFree = GameHelper::IsInfinitePower();
    infinitePowerIcon->SetVisible(isFree);
    normalPowerIcon->SetVisible(!isFree);
    powerRequireText->SetVisible(!isFree);
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
}

void LevelStartPopup::OnDisable() {
    SubPopupBaseView::OnDisable();
    if (Teardown::IsUnderWay()) return;
    // Stopped so that a transition still running cannot reach its hook and start the level from a
    // closed popup.
    power_show->Stop();
    infinite_show->Stop();
    power_hide->Play();
    MaskDelayHelper::Ins()->RemoveGlobalMask();
}

void LevelStartPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    // The label shows the request's count, while OnStartClick charges what LevelConfigHelper
    // returns, so the caller has to pass the same figure.
    powerRequireText->SetText(fmt::format("-{}", Request<LevelStartPopupData>()->count));
    ShowPageButtons(false);
}

void LevelStartPopup::Close(bool isClickX, bool isClearAll) {
    // When the level starts instead, the bar is not brought back here; it is hidden once the fade
    // is done.
    if (isClickX) PageHelper::Ins()->EconomyShow(EconomyStateType::Show);
    ShowPageButtons(true);
    SubPopupBaseView::Close(isClickX, isClearAll);
}

void LevelStartPopup::OnEnterPool() {
    DebugManager::Log("OnEnterPool");
}

void LevelStartPopup::OnExitPool() {
    DebugManager::Log("OnExitPool");
}

void LevelStartPopup::ShowPageButtons(bool visible) {
    for (const Ref<UiButton>& button : Request<LevelStartPopupData>()->hideBtnList) button->SetVisible(visible);
}

void LevelStartPopup::OnStartClick() {
    if (GameHelper::IsInfinitePower()) return infinite_show->Play();

    const int cost = LevelConfigHelper::Ins()->GetRequiredPower(CurrentLevel().styleType, CurrentLevel().LevelId);
    // Having exactly the cost is enough: at a cost of 5, 5 power pays and 4 opens the shop.
    if (Player().BaseData.PowerN < cost) return BuyPowerPopup::Open(kOpenedByGame);

    // Covers the wait for the bar, so that a second click cannot begin a second payment.
    MaskDelayHelper::Ins()->AddGlobalMask();
    PageHelper::Ins()->EconomyShow(EconomyStateType::Power,
                                   {this, [this, cost](Ref<EconomyView> bar) { Pay(cost, *bar); }});
}

void LevelStartPopup::Pay(int cost, const EconomyView& bar) {
    MaskDelayHelper::Ins()->AddGlobalMask();
    // The power is taken before the icon flies, so the animation shows a payment that has already
    // been made.
    GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Power, -cost, false);
    GameDataHander::Ins()->AddVersion(true);
    DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = EconomyType::Power});

    // The flown icon is removed on arrival, and power_show then carries on to the start of the
    // level.
    const auto arrive = [this](Ref<UiObject> icon) {
        icon->Dispose();
        power_show->Play();
    };
    // The end scale follows the popup's icon: at a width of 90 it is 0.9 * 90 / 120 = 0.675.
    UIFlyEfiice::Ins()->FlyPower(
        ItemDataHelper::ItemIconUrl(ItemTypeEnum::Power), bar.GetPowerIconPosition() + kFlightShift,
        UiHelperEx::UiLocalToGlobal(normalPowerIcon) + kFlightShift, {this, arrive}, kFlightStartScale,
        kFlightEndShare * normalPowerIcon->Width() / kIconSize, kFlightTime);
}

void LevelStartPopup::LevelStartAsync() {
    if (GameMapDownloader::Ins()->IsStyleLevelOver(CurrentLevel().styleType, CurrentLevel().LevelId)) return;
    Close(false, true);
    // Added after Close, because OnDisable removes the mask; in the other order the fade could run
    // without it.
    MaskDelayHelper::Ins()->AddGlobalMask();
    // Generated before the event is logged, so that whatever the event reads from the blackboard
    // already belongs to the new game.
    EventBlackboard::Ins()->GenerateGameID();
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickStart);

    const auto enter = [this] {
        MaskDelayHelper::Ins()->RemoveGlobalMask();
        PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
        ViewCloseCall();
        GameScenes::LoadGame();
    };
    if (const auto fade = ViewManager::LoadPage<FadeView>("public", "fade_mask")) fade->Play(false, {this, enter});
}

}  // namespace QuillonApp
