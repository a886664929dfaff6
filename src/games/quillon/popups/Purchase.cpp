#include "games/quillon/popups/Purchase.h"

#include <algorithm>

#include <fmt/format.h>
#include "framework/extensions/DebugManager.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "platform/base/Strings.h"

namespace QuillonApp {
namespace {

void AnnounceGold(std::int64_t gold) {
    Player().BaseData.GoldN = gold;
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = EconomyType::Gold});
}

void CreditAcorns(const RequestStruct::HttpProductListData& offer, std::int64_t goldLeft) {
    BaseData& base = Player().BaseData;
    base.GoldN = goldLeft;
    GameDataEx::AlterCurrency(base, EconomyType::Acorn, offer.num, false);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::BuyAcorn,
                                          {offer.num, base.AcornN, base.GoldN, offer.gold});
    GameDataHander::Ins()->AddVersion();
    PlayerInfoPrefs::SetUserData(Player());
    AnnounceGold(goldLeft);
}

/// The sale in doubt was made: the bar counts up to the acorns credited, and the shop learns the gold left.
void ShowFoundSale() {
    DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = EconomyType::Acorn});
    QuilloHttpHelper::Ins()->GetProducts(
        {GameDataHander::Ins(), [](const HttpReply& reply) {
             if (!reply.success) return;
             DebugManager::Guarded("获取商品列表失败！！",
                                   [&] { AnnounceGold(reply.Read<RequestStruct::HttpProductListResponse>().gold); });
         }});
}

/// Settles the sale in doubt by the server's key items that `reply` holds. False when they cannot be read.
bool SettleSale(const HttpReply& reply, bool& isFound) {
    std::int64_t found = 0;
    bool isRead = false;
    DebugManager::Guarded("InitKeyItemsData() " + Strings::Excerpt(reply.data) + " error:", [&] {
        const std::string keyItems = reply.Read<RequestStruct::HttpUserDataResponse>().userData;
        isRead = GameDataHander::Ins()->InitKeyItemsData(keyItems, &found);
    });
    isFound = found > 0;
    if (isFound) ShowFoundSale();
    return isRead;
}

/// After a lost answer: reads the server's key items for a while, and takes the sale when they hold it. When they
/// stay out of reach, the sale stays in doubt.
void LookUpSale() {
    QuilloHttpHelper::Ins()->AskForAWhile(
        [](ReplyHandler answered) { QuilloHttpHelper::Ins()->GetKeyItemsData(std::move(answered)); },
        {GameDataHander::Ins(), [](const HttpReply& reply) {
             bool isFound = false;
             if (!SettleSale(reply, isFound) || !isFound) QuilloHttpHelper::PopUpNetworkFailTip();
         }});
}

/// Before anything else changes the key items, the sale in doubt is settled: they are read once, behind the loading
/// page, and `then` is told whether they held it. When they cannot be read the player is told of the network failure.
void SettleSaleFirst(std::function<void(bool isFound)> then) {
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    QuilloHttpHelper::Ins()->GetKeyItemsData({GameDataHander::Ins(), [then](const HttpReply& reply) {
                                                  MaskDelayHelper::Ins()->HideHttpLoadingPage();
                                                  bool isFound = false;
                                                  if (!reply.success || !SettleSale(reply, isFound))
                                                      return QuilloHttpHelper::PopUpNetworkFailTip();
                                                  then(isFound);
                                              }});
}

}  // namespace

UserData Purchase::Preview() const {
    UserData after = Player();
    if (acorns != 0) GameDataEx::AlterCurrency(after.BaseData, EconomyType::Acorn, acorns, false);
    if (const std::int64_t gain = power + ProUsingHelper::Ins()->prop_addPower.owedPower; gain != 0)
        GameDataEx::AlterCurrency(after.BaseData, EconomyType::Power, gain, false);
    if (items != 0) {
        // Not through `AddItem`, which would announce the count to the screens.
        auto& held = after.GameData.Items;
        const auto found = std::ranges::find(held, item, &GameData::ItemDataCount::itemType);
        GameData::ItemDataCount& entry = found != held.end() ? *found : held.emplace_back(item, 0);
        entry.count = std::max<std::int64_t>(0, entry.count + items);
    }
    return after;
}

void Sale::Propose(Delegate<void(std::int64_t gold)> credited) const {
    if (GameDataHander::Ins()->IsSaleInDoubt()) {
        // A sale found made is not offered again at once: the player sees its acorns and gold first.
        return SettleSaleFirst([sale = *this, credited](bool isFound) {
            if (!isFound) sale.Propose(credited);
        });
    }
    UserData after = Purchase{.acorns = offer.num}.Preview();
    ++after.Version;
    GameDataHander::Ins()->DoubtSale(after.Version, offer.num);
    GameDataHander::Ins()->SaleRequestSent();
    const auto answered = [offer = offer, version = after.Version,
                           credited = std::move(credited)](const HttpReply& reply) {
        GameDataHander::Ins()->SaleRequestAnswered();
        if (!reply.success) {
            DebugManager::Log("购买橡实错误, result = " + Strings::Excerpt(reply.data));
            return LookUpSale();
        }
        std::int64_t goldLeft = 0;
        try {
            goldLeft = reply.Read<RequestStruct::HttpGoldResponse>().gold;
        } catch (const std::exception& error) {
            DebugManager::LogError(fmt::format("购买橡实异常, ex = {}, result = {}\n{}", error.what(),
                                               Strings::Excerpt(reply.data), DebugManager::FailureText()));
            return LookUpSale();
        }
        GameDataHander::Ins()->ClearSale();
        CreditAcorns(offer, goldLeft);
        // The key items changed while the request was out, and were kept on the device: the server has the sale's.
        if (Player().Version > version) QuilloHttpHelper::Ins()->PostKeyItemsData(Player());
        credited(goldLeft);
    };
    QuilloHttpHelper::Ins()->PostBuyProduct(offer, after, {GameDataHander::Ins(), answered});
}

void Purchase::Propose(Action accepted) const {
    if (GameDataHander::Ins()->IsSaleInDoubt())
        return SettleSaleFirst([purchase = *this, accepted](bool) { purchase.Propose(accepted); });
    const auto conclude = [accepted = std::move(accepted)](const HttpReply& reply) {
        GameDataHander::Ins()->ProposalAnswered();
        MaskDelayHelper::Ins()->HideHttpLoadingPage();
        if (reply.success) return accepted();
        // The server may have stored the change and lost only its answer.
        PlayerInfoPrefs::SetKeyItemsData(KeyItemsData::Of(Purchase().Preview()));
        GameDataHander::Ins()->WithdrawProposal();
        QuilloHttpHelper::PopUpNetworkFailTip();
    };
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    GameDataHander::Ins()->ProposalSent();
    GameDataHander::Ins()->AddVersion();
    QuilloHttpHelper::Ins()->PostKeyItemsData(Preview(), {GameDataHander::Ins(), conclude});
}

}  // namespace QuillonApp
