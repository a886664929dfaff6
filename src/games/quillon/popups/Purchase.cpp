#include "games/quillon/popups/Purchase.h"

#include <algorithm>
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/data/PlayerInfoPrefs.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/view/MaskDelayHelper.h"

namespace QuillonApp {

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

void Purchase::Propose(Action accepted) const {
    const auto conclude = [accepted = std::move(accepted)](const HttpReply& reply) {
        GameDataHander::Ins()->ProposalAnswered();
        MaskDelayHelper::Ins()->HideHttpLoadingPage();
        if (reply.success) return accepted();
        PlayerInfoPrefs::SetKeyItemsData(KeyItemsData::Of(Purchase().Preview()));
        QuilloHttpHelper::PopUpNetworkFailTip();
    };
    MaskDelayHelper::Ins()->ShowHttpLoadingPage();
    GameDataHander::Ins()->ProposalSent();
    GameDataHander::Ins()->AddVersion();
    QuilloHttpHelper::Ins()->PostKeyItemsData(Preview(), {GameDataHander::Ins(), conclude});
}

}  // namespace QuillonApp
