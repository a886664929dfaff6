#include "games/quillon/postcards/PostcardRewards.h"

#include <set>

#include "platform/base/PerModule.h"

#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/ItemListBox.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp::PostcardRewards {
namespace {

/// Copy ids are the server's, unique across players.
PerModule<std::set<std::int64_t>> rewardedCopies;

}  // namespace

void Grant(const std::string& awards) {
    for (const auto& [type, count] : LevelConfigHelper::GetItemsDictionaryByString(awards)) {
        if (type == ItemTypeEnum::Acorn)
            GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Acorn, count);
        else
            GameDataEx::AddItem(Player().GameData, type, count);
    }
    GameDataHander::Ins()->AddVersion(true);
}

void GrantForSending(std::int64_t copyId, const std::string& awards) {
    if (rewardedCopies->insert(copyId).second) Grant(awards);
}

void Reveal(const std::string& awards, Action closeCall) {
    ItemListBoxData box;
    box.items = awards;
    box.clickType = PopupFreeViewCloseEnum::CloseView;
    box.CloseCall = std::move(closeCall);
    PopupHelper::Ins()->ShowFreeBox<ItemListBox>(std::move(box));
}

}  // namespace QuillonApp::PostcardRewards
