/*
 * Sells one prop for acorns in the middle of a level, which it holds by sending pause events.
 * `SetData` pauses and looks up the price; a purchase then either gives way to the acorn shop or
 * is proposed, and `Deliver` books it, starts the prop's flight and closes the popup. After a sale
 * it is the landing, not the closing, that lets the level go on.
 */
#include "games/quillon/popups/BuyItemPopup.h"

#include <fmt/format.h>
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/config/GlobalConfig.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/popups/BuyAcornPopup.h"
#include "games/quillon/popups/Purchase.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/UIFlyEfiice.h"
#include "platform/base/Strings.h"

namespace QuillonApp {
namespace {

constexpr Vec3 kFlightShift{100, 100, 0};
constexpr float kFlightEndScale = 0.5625f;
constexpr Seconds kFlightTime = 0.5;

void SetPaused(bool paused) {
    DataEventListener::Hander()->Sender(SetGamePauseEvent{.isPause = paused});
}

void OnPropArrived(const ItemDataConfig& item) {
    // The count is read at the landing, after `Deliver` has added the prop, so listeners get the
    // new total.
    DataEventListener::Hander()->Sender(ItemOwnerCountData{
        .count = GameDataEx::GetItemsCountByType(Player().GameData, item.PropId), .itemType = item.PropId});
    DebugManager::Log(fmt::format("购买橡实 success => Acorn:{}, 道具:{}", Player().BaseData.AcornN,
                                  Strings::Excerpt(item.PropName)));
    // If the blackboard names a popup by the time the prop lands, the level stays held.
    if (!EventBlackboard::Ins()->popupType) SetPaused(false);
}

}  // namespace

void BuyItemPopup::OnCreate() {
    item_loader = View()->GetChild<UiLoader>("item_loader");
    View()->GetChild<UiText>("item_count")->SetText("x1");
    View()->GetChild("btn")->onClick.Add(this, &BuyItemPopup::BuyItem);
}

void BuyItemPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    SetPaused(true);
    PageHelper::Ins()->EconomyShow(EconomyStateType::Acorn, nullptr);

    const ItemDataConfig& item = *Request<BuyItemPopupData>()->Item;
    ItemPricing = GlobalConfig::Ins()->GetItemPricing(item.PropId);
    item_loader->SetUrl(ItemDataHelper::ItemIconUrl(item.PropId));
    View()->GetChild<UiText>("item_desc")->SetText(GameText(item.PropIllustrationLanguageId));
    // Hiding the button keeps `BuyItem`, which uses the price unconditionally, away from a prop
    // without one.
    View()->GetChild("btn")->SetVisible(ItemPricing != nullptr);
    if (ItemPricing) View()->GetChild<UiText>("btn.count")->SetText(std::to_string(ItemPricing->Tokens));
}

void BuyItemPopup::Close(bool isClickX, bool isClearAll) {
    // Only the close button resumes at once. `Deliver` closes with the default false and leaves
    // that to `OnPropArrived`.
    if (isClickX) SetPaused(false);
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
    SubPopupBaseView::Close(false, isClearAll);
}

void BuyItemPopup::BuyItem() {
    const auto order = Request<BuyItemPopupData>();
    const int price = ItemPricing->Tokens;
    DebugManager::Log("购买道具:" + Kiln::Strings::Excerpt(order->Item->PropName));
    if (BuyAcornPopup::OpenIfShort(price, Type())) return;
    // Order and price are captured, so the delivery matches what was tapped even if the popup has
    // been given other data since.
    Purchase{.acorns = -price, .item = order->Item->PropId, .items = 1}.Propose(
        {this, [this, order, price] { Deliver(*order, price); }});
}

void BuyItemPopup::Deliver(const BuyItemPopupData& order, int price) {
    const ItemDataConfig* item = order.Item;
    GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Acorn, -price, false);
    GameDataEx::AddItem(Player().GameData, item->PropId, 1);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::BuyItemSuccess, {item->PropName, price});

    // Runs after this call has returned, so it takes a copy of the item pointer and not the
    // reference `order`.
    const auto arrive = [item](Ref<UiObject> icon) {
        icon->Dispose();
        OnPropArrived(*item);
    };
    UIFlyEfiice::Ins()->FlyPower(item_loader->Url(), UiHelperEx::UiLocalToGlobal(item_loader),
                                 UiHelperEx::UiLocalToGlobal(order.ItemBtn) + kFlightShift, {this, arrive}, 1,
                                 kFlightEndScale, kFlightTime);
    // Comes last, because the flight takes its picture and starting point from this popup's
    // `item_loader`.
    Close();
}

}  // namespace QuillonApp
