/*
 * Sells the acorn offers listed by the server, and keeps the game's copy of the gold balance up to
 * date. Each opening loads the list; the reply fills up to three cards and replaces the gold
 * figure. A tap on a card leads to the recharge page if gold is short, and otherwise proposes a
 * sale whose callback sends an acorn icon flying to the economy bar.
 */
#include "games/quillon/popups/BuyAcornPopup.h"

#include <fmt/format.h>
#include "framework/bridge/AppBridge.h"
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/popups/Purchase.h"
#include "games/quillon/popups/TimeOverPopup.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/Helper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PopupHelper.h"
#include "games/quillon/view/UIFlyEfiice.h"
#include "lobby/config/CommonLanguageHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 53;
constexpr int kBalanceText = 54;
constexpr int kTopUpText = 55;

constexpr size_t kSlots = 3;
constexpr float kFlightScale = 0.5333f;
constexpr Seconds kFlightTime = 0.5;

// For use after `GoldN` has been written directly, so that listeners such as `RefreshGold` redraw.
void AnnounceGold() {
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = EconomyType::Gold});
}

void OnGoldChange(const std::string& result) {
    DebugManager::Log("收到APP发送金币数量变化, result = " + Strings::Excerpt(result));
    // A message that can't be parsed throws before the balance is touched, so it costs a log entry
    // and nothing else.
    try {
        // The host sends a total, but `AlterCurrency` takes a change, so the difference is booked:
        // 120 held and 150 reported give +30. A negative total counts as 0.
        const std::int64_t gold = std::max<std::int64_t>(0, JsonHelper::FromJson<AppChangeGold>(result).coin);
        GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Gold, gold - Player().BaseData.GoldN);
    } catch (const std::exception& error) {
        DebugManager::LogError(fmt::format("APP 金币数量变化异常, StackTrace = {}, ex = {}, result = {}",
                                           DebugManager::FailureText(), error.what(), Strings::Excerpt(result)));
    }
}

void OnAcornsArrived(Ref<UiObject> icon) {
    icon->Dispose();
    AudioManager::Ins()->PlaySound(Sounds::kRefill);
    // Sent at the landing and not at the start of the flight, so that the effect meets the icon.
    DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = EconomyType::Acorn});
}

}  // namespace

BuyAcornPopupData::BuyAcornPopupData() {
    ComponentName = "buy_acorn_popup";
    Title = GameText(kTitleText);
}

void GoodsGoldToAcorn::OnCreate() {
    // Offer and icon position are both read at the tap, so a card refilled by `SetData` sells its
    // new offer.
    View()->GetChild("btn")->onClick.Add(
        this, [this] { OnClickAction(data, UiHelperEx::UiLocalToGlobal(View()->GetChild("icon"))); });
}

void GoodsGoldToAcorn::SetData(const RequestStruct::HttpProductListData& offer) {
    data = offer;
    View()->GetChild<UiText>("acorn_count")->SetText(fmt::format("x{}", offer.num));
    View()->GetChild<UiText>("btn.currency.count")->SetText(std::to_string(offer.gold));
}

void BuyAcornPopup::Open(const ComponentType* before, const char* openType) {
    BuyAcornPopupData data;
    data.BeforeViewType = before;
    data.OpenType = openType;
    PopupHelper::Ins()->Show<BuyAcornPopup>(std::move(data));
}

bool BuyAcornPopup::OpenIfShort(std::int64_t price, const ComponentType& asking) {
    // An exact match is enough: 10 acorns against a price of 10 return false and open nothing. On
    // true the caller gives up its own purchase.
    if (Player().BaseData.AcornN >= price) return false;
    DebugManager::Log("Acorn 不足");
    DebugManager::Log("去购买橡实");
    Open(&asking, kOpenedByGame);
    return true;
}

void BuyAcornPopup::OnCreate() {
    using namespace AssetsLobbyCoreApp;
    PageHelper::SetGComponentValue(View(), *this);
    NetworkTips->SetText(LobbyText(ELanguageKey::您的网络不太给力哦));
    clickTips->SetText(LobbyText(ELanguageKey::点击屏幕重试));
    clickScreenPic->onClick.Add(this, &BuyAcornPopup::LoadList);
    btn_gold_buy->GetChild<UiText>("remainGoldText")->SetText(GameText(kBalanceText));
    btn_gold_buy->GetChild<UiText>("store")->SetText(GameText(kTopUpText));
    btn_gold_buy->onClick.Add(this, &BuyAcornPopup::ToRecharge);

    // The bridge outlives the game, but the handler ends with the player's data.
    AppBridge::Instance()->OnAppCallKilnGoldChange = {GameDataHander::Ins(), &OnGoldChange};
}

void BuyAcornPopup::OnEnable() {
    // Gold may have changed while the popup was not listening, so it is drawn once before the
    // events take over.
    RefreshGold({.economyType = EconomyType::Gold});
    DataEventListener::Hander()->Register<RefreshEconomyEvent>(this, &BuyAcornPopup::RefreshGold);
}

void BuyAcornPopup::OnDisable() {
    CurrencyShop::OnDisable();
    // `OnList` drops a reply that comes once the popup is hidden, so it would not end a loading
    // display still running here.
    loadingShow.Stop();
    DataEventListener::Hander()->UnRegister<RefreshEconomyEvent>(this, &BuyAcornPopup::RefreshGold);
}

void BuyAcornPopup::SetData(const std::shared_ptr<PopupData>& data) {
    CurrencyShop::SetData(data);
    // Kept because `FlyAcorns` asks it for the target of the flight; it has to be set before a
    // card can be tapped.
    economyView = PageHelper::Ins()->EconomyShow(EconomyStateType::Acorn);
    LoadList();
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::OpenAcornPanel, {data->OpenType});
}

// A shop opened from `TimeOverPopup` does not count as over the level, whatever the base class
// says. The types are compared by address, which relies on `Of` giving the same object each time.
bool BuyAcornPopup::IsOverLevel() const {
    return CurrencyShop::IsOverLevel() &&
           Request<BuyAcornPopupData>()->BeforeViewType != &ComponentType::Of<TimeOverPopup>();
}

void BuyAcornPopup::LoadList() {
    SetListState(ListState::Loading);
    QuilloHttpHelper::Ins()->GetProducts({this, &BuyAcornPopup::OnList});
}

void BuyAcornPopup::OnList(const HttpReply& reply) {
    // The request can outlast the popup, so a late reply is ignored, its gold figure included.
    if (!View()->IsShown()) return;
    if (!reply.success) {
        DebugManager::Log("获取商品列表失败！！");
        return SetListState(ListState::Failed);
    }
    try {
        ShowOffers(reply.Read<RequestStruct::HttpProductListResponse>());
    } catch (const std::exception& error) {
        DebugManager::LogError(fmt::format("初始化购买橡实列表异常.StackTrack = {}\n,error = {}, result = {}",
                                           DebugManager::FailureText(), error.what(), Strings::Excerpt(reply.data)));
        // Also takes back the `Shown` page, which `ShowOffers` selects before it fills the cards.
        SetListState(ListState::Failed);
    }
}

void BuyAcornPopup::ShowOffers(const RequestStruct::HttpProductListResponse& list) {
    SetListState(ListState::Shown);
    for (size_t i = 0; i < kSlots; ++i) {
        const Ref<UiObject> slot = View()->GetChild(fmt::format("goods{}", i + 1));
        // Two offers fill goods1 and goods2 and hide goods3; a fourth offer would be left out.
        slot->SetVisible(i < list.products.size());
        if (!slot->IsVisible()) continue;
        const auto card = ViewImpl::CreateRootImpl<GoodsGoldToAcorn>(slot, fmt::format("goldToAcorn{}", i + 1));
        card->SetData(list.products[i]);
        card->OnClickAction = {this, &BuyAcornPopup::BuyAcorn};
    }
    Player().BaseData.GoldN = list.gold;
    AnnounceGold();
}

void BuyAcornPopup::SetListState(ListState state) {
    NetStatusControl->Select(static_cast<int>(state));
    // Page and loading display change together, so each path that starts or ends a load has to
    // come through here.
    MaskDelayHelper::CommonSquirrelLoading(state == ListState::Loading, LoadingGroup, loadingShow);
}

void BuyAcornPopup::RefreshGold(const RefreshEconomyEvent& event) {
    // The type is tested as a set of flags, so a refresh that names gold among other currencies
    // counts too.
    if (HasFlag(event.economyType, EconomyType::Gold))
        btn_gold_buy->GetChild<UiText>("remainGoldNum")->SetText(std::to_string(Player().BaseData.GoldN));
}

void BuyAcornPopup::BuyAcorn(Offer offer, Vec3 position) {
    if (Player().BaseData.GoldN < offer.gold) {
        DebugManager::Log("Gold 不足");
        return ToRecharge();
    }
    // The icon flies only when the sale calls back. The number handed over is not needed for that,
    // and the position is copied because the callback may come after this call has returned.
    Sale{.offer = offer}.Propose({this, [this, position](std::int64_t) { FlyAcorns(position); }});
}

void BuyAcornPopup::FlyAcorns(Vec3 from) {
    UIFlyEfiice::Ins()->FlyPower(ItemDataHelper::ItemIconUrl(ItemTypeEnum::Acorn), from,
                                 economyView->GetAcornIconPosition(), &OnAcornsArrived, kFlightScale, kFlightScale,
                                 kFlightTime);
}

void BuyAcornPopup::ToRecharge() {
    DebugManager::Log("去充值");
    AppBridge::Instance()->Recharge();
}

}  // namespace QuillonApp
