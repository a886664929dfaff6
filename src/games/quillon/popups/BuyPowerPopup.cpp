/*
 * Shows the player's power with its countdowns, and sells or uses packs of it. A card offers its
 * pack for acorns while the player owns none, and offers to use one otherwise. Both ways pass
 * through a `Purchase` and end in a flying pack, but a bought pack is credited before the flight
 * and a used one at the landing, the amount being kept as owed in between. Bus events and the
 * clock's tick keep the display current.
 */
#include "games/quillon/popups/BuyPowerPopup.h"

#include <fmt/format.h>
#include <algorithm>
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/popups/BuyAcornPopup.h"
#include "games/quillon/popups/Purchase.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/GameHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/PopupHelper.h"
#include "games/quillon/view/TimeHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 48;
constexpr int kFillsUpText = 49;
constexpr int kFullText = 50;
constexpr int kUseText = 51;

constexpr size_t kSlots = 3;
constexpr int kMostPacksShown = 99;
constexpr std::int64_t kMostPowerShown = 999;
constexpr Vec3 kFlightShift{50, 50, 50};

// Amounts other than 1 and 5 fall to `Power_30`, so icon, owned count and row agree only for rows
// of 1, 5 or 30.
ItemTypeEnum PackOf(const PowerPricingConfig& row) {
    if (row.Stamina == 1) return ItemTypeEnum::Power_1;
    return row.Stamina == 5 ? ItemTypeEnum::Power_5 : ItemTypeEnum::Power_30;
}

// Runs when a bought pack lands; the power itself was booked before the flight, so only the
// display is left to do.
void RedrawPower() {
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = EconomyType::Power});
}

// Moves power from owed to owned. With 5 owed and 2 in hand, a gain of 5 leaves 0 and 7, so the
// sum of both stays the same.
void CreditOwedPower(int gain) {
    ProUsingHelper::Ins()->prop_addPower.owedPower -= gain;
    GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Power, gain);
}

}  // namespace

BuyPowerPopupData::BuyPowerPopupData() {
    ComponentName = "buy_power_popup";
    Title = GameText(kTitleText);
}

void GoodsAcornToPower::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    user_btn->SetTitle(GameText(kUseText));
    btn->onClick.Add(this, [this] { OnClickAction(data, UiHelperEx::UiLocalToGlobal(powericon)); });
    user_btn->onClick.Add(this, [this] { OnClickUseAction(itemType, UiHelperEx::UiLocalToGlobal(powericon)); });
    // A pack gained or spent elsewhere reaches the card through this event, with no need to
    // rebuild the list.
    DataEventListener::Hander()->Register<ItemOwnerCountData>(this, &GoodsAcornToPower::UpdataUserCount);
}

void GoodsAcornToPower::SetData(const PowerPricingConfig& row) {
    data = row;
    itemType = PackOf(row);
    power_count->SetText(fmt::format("x{}", row.Stamina));
    btn->GetChild<UiText>("currency.count")->SetText(std::to_string(row.Tokens));
    // The first draw takes the same path as later events. `itemType` has to be set by now, or the
    // handler would turn the count away.
    UpdataUserCount({.count = GameDataEx::GetItemsCountByType(Player().GameData, itemType), .itemType = itemType});
}

void GoodsAcornToPower::UpdataUserCount(const ItemOwnerCountData& owned) {
    // Each card hears the counts of other props too and picks out its own.
    if (owned.itemType != itemType) return;
    user_btn->GetChild<UiText>("count")->SetText(GameHelper::ShowItemCount(owned.count, kMostPacksShown));
    // The two buttons share one condition, so exactly one is visible: 2 packs owned show the use
    // button, and a count of 0 brings back the price.
    user_btn->SetVisible(owned.count > 0);
    btn->SetVisible(owned.count <= 0);
}

void BuyPowerPopup::Open(const char* openType) {
    BuyPowerPopupData data;
    data.OpenType = openType;
    PopupHelper::Ins()->Show<BuyPowerPopup>(std::move(data));
}

void BuyPowerPopup::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    time_lack->SetText(GameText(kFillsUpText, kFullPower));
    time_full->SetText(GameText(kFullText));
    progress->SetMax(kFullPower);
    MakeCards();
    Listen();
}

void BuyPowerPopup::MakeCards() {
    const std::vector<PowerPricingConfig>& rows = GlobalConfig::Ins()->PowerPricing;
    for (size_t i = 0; i < kSlots; ++i) {
        const Ref<UiObject> slot = View()->GetChild(fmt::format("goods{}", i + 1));
        // Two rows hide the third slot; a fourth row would get no card.
        slot->SetVisible(i < rows.size());
        if (!slot->IsVisible()) continue;
        const auto card = ViewImpl::CreateRootImpl<GoodsAcornToPower>(slot, fmt::format("GoodsAcornToPower{}", i + 1));
        card->SetData(rows[i]);
        card->OnClickAction = {this, &BuyPowerPopup::BuyPower};
        card->OnClickUseAction = {this, &BuyPowerPopup::UserPower};
    }
}

void BuyPowerPopup::Listen() {
    const auto onPower = [this](EconomyType changed) {
        if (HasFlag(changed, EconomyType::Power)) ShowPower();
    };
    DataEventListener* bus = DataEventListener::Hander();
    bus->Register<PowerInfiniteChangeEvent>(this, &BuyPowerPopup::ShowPower);
    bus->Register<RecoveryPowerTimeChangeEvent>(this, &BuyPowerPopup::ShowPower);
    // `onPower` is copied into both lambdas, since it is local to this call and they outlive it.
    bus->Register<EconomyEffectEvent>(this, [onPower](const EconomyEffectEvent& event) { onPower(event.economyType); });
    bus->Register<RefreshEconomyEvent>(this,
                                       [onPower](const RefreshEconomyEvent& event) { onPower(event.economyType); });
    TimeHelper::Ins()->ElspsedCall.Add({this, [this](LocalDateTime) { UpdateTimer(); }});
}

void BuyPowerPopup::OnEnable() {
    UpdateTimer();
    PageHelper::Ins()->EconomyShow(EconomyStateType::Acorn);
}

void BuyPowerPopup::SetData(const std::shared_ptr<PopupData>& data) {
    CurrencyShop::SetData(data);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::OpenPowerPanel, {data->OpenType});
}

void BuyPowerPopup::ShowPower() {
    const BaseData& base = Player().BaseData;
    const std::int64_t unlimited = GameDataEx::GetPowerInfiniteRemaining(base);
    // Unlimited power swaps the whole display. The normal one is still updated below while hidden,
    // so it is right when the unlimited time runs out.
    power_infinite->SetVisible(unlimited > 0);
    power_normal->SetVisible(unlimited <= 0);
    countdown->SetText(Helper::ScendsTo_mmss(std::max<std::int64_t>(0, unlimited)));

    const bool full = base.PowerN >= kFullPower;
    // The cap is 999 and not the bar's maximum: a balance of 1200 is passed on as 999.
    progress->SetValue(static_cast<float>(std::min(base.PowerN, kMostPowerShown)));
    time_lack->SetVisible(!full);
    time->SetVisible(!full);
    time_full->SetVisible(full);
}

void BuyPowerPopup::UpdateTimer() {
    if (Player().BaseData.PowerN < kFullPower) {
        const std::int64_t untilFull = GameDataEx::GetPowerRecoverRemaining(Player().BaseData);
        // At zero or less the last time stays on show until the power itself changes.
        if (untilFull > 0) time->SetText(Helper::ScendsTo_mmss(untilFull));
    }
    // Needed on each tick even with full power, because the countdown of unlimited power is drawn
    // there.
    ShowPower();
}

void BuyPowerPopup::BuyPower(PowerPricingConfig row, Vec3 position) {
    DebugManager::Log("购买 Power");
    if (BuyAcornPopup::OpenIfShort(row.Tokens, Type())) return;

    // Row and position are copied, since the purchase may call back after this function has
    // returned.
    const auto deliver = [this, row, position] {
        BaseData& base = Player().BaseData;
        GameDataEx::AlterCurrency(base, EconomyType::Acorn, -row.Tokens);
        GameDataEx::AlterCurrency(base, EconomyType::Power, row.Stamina, false);
        // `PowerN` already includes the pack here: 2 power and a pack of 5 are reported as 7.
        EventTrackingHelper::LogEventTracking(TrackingEventsEnum::AddPower,
                                              {"代币购买", row.Stamina, base.PowerN, row.Tokens});
        DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = EconomyType::Acorn});
        AudioManager::Ins()->PlaySound(Sounds::kRefill);
        // The acorn display is told at once, while the redraw of the power waits for the pack to
        // land.
        FlyPack(PackOf(row), position, &RedrawPower);
    };
    Purchase{.acorns = -row.Tokens, .power = row.Stamina}.Propose({this, deliver});
}

void BuyPowerPopup::UserPower(ItemTypeEnum itemType, Vec3 position) {
    const ItemDataConfig* item = ItemDataHelper::Ins()->GetItemData(itemType);
    // An item without config ends the attempt before any sound, proposal or loss of a pack.
    if (!item) return;
    AudioManager::Ins()->PlaySound(Sounds::kRefill);

    // The gain comes from the prop's own config, not from the `Stamina` of the card's row.
    const int gain = item->PropParameter;
    const auto use = [this, itemType, gain, position] {
        GameDataEx::SubItem(Player().GameData, itemType);
        // The event takes the power after the pack, and reports the power before it. The pack's power comes only when
        // its flight arrives, so the power after is what the player will have then.
        EventTrackingHelper::LogEventTracking(TrackingEventsEnum::AddPower,
                                              {"使用道具", gain, Player().BaseData.PowerN + gain, 0});
        // Has to be booked before the flight starts, because the landing subtracts the same amount
        // again.
        ProUsingHelper::Ins()->prop_addPower.owedPower += gain;
        FlyPack(itemType, position, [gain] { CreditOwedPower(gain); });
    };
    // One pack is given up for the power, and no acorns are charged.
    Purchase{.power = gain, .item = itemType, .items = -1}.Propose({this, use});
}

void BuyPowerPopup::FlyPack(ItemTypeEnum itemType, Vec3 position, Action arrived) {
    const Ref<ProUsingHelper> props = ProUsingHelper::Ins();
    // Set before `Run`, so that the action is in place when the flight ends.
    props->prop_addPower.stopAct = std::move(arrived);
    props->Run(itemType, position, {UiHelperEx::UiLocalToGlobal(powericon_gain) + kFlightShift});
}

}  // namespace QuillonApp
