#include "games/quillon/postcards/PostcardRewards.h"

#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/ItemListBox.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp::PostcardRewards {

void Grant(const std::string& awards) {
    for (const auto& [type, count] : LevelConfigHelper::GetItemsDictionaryByString(awards)) {
        if (type == ItemTypeEnum::Acorn)
            GameDataEx::AlterCurrency(Player().BaseData, EconomyType::Acorn, count);
        else
            GameDataEx::AddItem(Player().GameData, type, count);
    }
    GameDataHander::Ins()->AddVersion(true);
}

void Reveal(const std::string& awards, Action closeCall) {
    ItemListBoxData box;
    box.items = awards;
    box.clickType = PopupFreeViewCloseEnum::CloseView;
    box.CloseCall = std::move(closeCall);
    PopupHelper::Ins()->ShowFreeBox<ItemListBox>(std::move(box));
}

}  // namespace QuillonApp::PostcardRewards
