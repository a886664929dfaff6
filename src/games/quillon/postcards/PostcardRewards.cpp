/*
 * Credits postcard gifts and follows up those whose answer from the server is still open. A gift
 * is recorded with Expect, the server's view of it is fetched with Ask and read with IsGiven, and
 * Settle turns that into at most one credit. The pending list in the postcard data is the state
 * they share. Reveal only displays awards and credits nothing.
 */
#include "games/quillon/postcards/PostcardRewards.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/ItemListBox.h"
#include "games/quillon/postcards/CardSeriesBoard.h"
#include "games/quillon/postcards/PostcardStyleControl.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp::PostcardRewards {

void Grant(const std::string& awards) {
    // Acorns are a currency in BaseData, while other types are items in GameData. AddVersion
    // follows the loop, so an award of two entries makes two additions and one version step.
    for (const auto& [type, count] : LevelConfigHelper::GetItemsDictionaryByString(awards)) {
        if (type == ItemTypeEnum::Acorn)
            GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Acorn, count);
        else
            GameDataEx::AddItem(Player().GameData, type, count);
    }
    GameDataHander::Ins()->AddVersion(true);
}

void Expect(const PendingPostcardGift& gift) {
    GameDataHander::Ins()->GetPostcardData().AddPendingGift(gift);
}

bool Settle(const PendingPostcardGift& gift, bool isGiven) {
    // The pending list decides before anything is credited, so a gift it no longer expects returns
    // false and leaves the player's data alone.
    if (!GameDataHander::Ins()->GetPostcardData().SettlePendingGift(gift, isGiven)) return false;
    Grant(gift.awards);
    return true;
}

void Ask(const PendingPostcardGift& gift, ReplyHandler answered) {
    // A seriesId above 0 marks a series gift; otherwise the gift belongs to a sent copy. IsGiven
    // must branch on the same test, because the two answers are different records.
    if (gift.seriesId > 0) return QuilloHttpHelper::Ins()->GetPostcardSeries(std::move(answered));
    QuilloHttpHelper::Ins()->GetPostcardDetails(gift.copyId, gift.postcardId, std::move(answered));
}

bool IsGiven(const PendingPostcardGift& gift, const HttpReply& reply) {
    // Stays false when reading the reply throws inside Guarded.
    bool isGiven = false;
    DebugManager::Guarded("PostcardRewards.IsGiven() " + reply.data + " error:", [&] {
        if (gift.seriesId > 0) {
            const auto list = reply.Read<RequestStruct::HttpPostcardSeriesResponse>().list;
            isGiven = std::ranges::any_of(list, [&](const RequestStruct::HttpSeriesListData& series) {
                return series.seriesId == gift.seriesId && series.rewardReceive == SeriesGift::kClaimed;
            });
        } else {
            const auto cards = reply.Read<RequestStruct::HttpPostcardDetailsResponse>().list;
            isGiven = !cards.empty() && cards.front().status == PostcardStatus::kSent;
        }
    });
    return isGiven;
}

void SettleEarlierGifts() {
    for (const PendingPostcardGift& gift : GameDataHander::Ins()->GetPostcardData().pendingGifts) {
        Ask(gift, {GameDataHander::Ins(), [gift](const HttpReply& reply) {
                       // A failed request settles nothing, so the gift stays pending for a later
                       // entry. The handler holds its own copy of the gift and does not rely on
                       // the loop's reference.
                       if (reply.success) Settle(gift, IsGiven(gift, reply));
                   }});
    }
}

void Reveal(const std::string& awards, Action closeCall) {
    ItemListBoxData box;
    box.items = awards;
    box.clickType = PopupFreeViewCloseEnum::CloseView;
    box.CloseCall = std::move(closeCall);
    PopupHelper::Ins()->ShowFreeBox<ItemListBox>(std::move(box));
}

}  // namespace QuillonApp::PostcardRewards
