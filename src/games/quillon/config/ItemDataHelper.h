#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// The prop table, and the icons and names of items.
class ItemDataHelper final : public MonoSingle<ItemDataHelper> {
public:
    /// Throws when the file lacks the table.
    void Init(const StableConfig& config);

    /// Null when the type has no row.
    const ItemDataConfig* GetItemData(ItemTypeEnum itemType) const;
    int GetItemDataCount() const { return static_cast<int>(items.size()); }
    bool IsItemValid(ItemTypeEnum itemType) const { return GetItemData(itemType) != nullptr; }

    /// A "ui://" address; empty for a type without an icon.
    static std::string ItemIconUrl(ItemTypeEnum itemType);
    /// The text id of its name; 0 for a type without one.
    static int GetItemLanguageID(ItemTypeEnum itemType);

private:
    std::vector<ItemDataConfig> items;
};

}  // namespace QuillonApp
