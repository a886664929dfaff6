/*
 * Looks up prop rows from the stable file and maps item types to fixed icon addresses and text
 * ids. Init has to run before GetItemData can find a row; the two static look-ups work without it.
 */
#include "games/quillon/config/ItemDataHelper.h"

#include "games/quillon/config/Tables.h"

namespace QuillonApp {

void ItemDataHelper::Init(const StableConfig& config) {
    items = Required(config.Prop, "道具配置表为空");
}

const ItemDataConfig* ItemDataHelper::GetItemData(ItemTypeEnum itemType) const {
    // The row belongs to items, and a later Init makes the pointer invalid.
    return FindRow(items, &ItemDataConfig::PropId, itemType);
}

std::string ItemDataHelper::ItemIconUrl(ItemTypeEnum itemType) {
    using enum ItemTypeEnum;
    // Whole groups of types share one icon, so they are tested before the switch, which handles
    // the types with their own. Unlimited power is tested first and so wins over plain power.
    if (IsInfinitePowerItem(itemType)) return "ui://relefkpeu0vje4";
    if (IsPowerItem(itemType) || itemType == Power) return "ui://relefkpeu0vje6";
    if (IsAcornItem(itemType)) return "ui://relefkpeu0vje5";
    switch (itemType) {
        case MarkPen: return "ui://relefkpeq20p5";
        case Magnifier: return "ui://relefkpeq20p4";
        case Broom: return "ui://relefkpeq20p2";
        case Gramophone: return "ui://relefkpeq20p6";
        case Frozen: return "ui://relefkpeq20p3";
        case ChangeMusic: return "ui://relefkperbkm53";
        case Postcard: return "ui://awee9ld9gqwkha";
        default: return {};
    }
}

int ItemDataHelper::GetItemLanguageID(ItemTypeEnum itemType) {
    using enum ItemTypeEnum;
    switch (itemType) {
        case MarkPen: return 20;
        case Magnifier: return 22;
        case Broom: return 26;
        case Gramophone: return 28;
        case Frozen: return 30;
        case Postcard: return 80;
        default: return 0;
    }
}

}  // namespace QuillonApp
