/*
 * Lays out a gift's items in one row or two. The gift's text is parsed into counts by type, and
 * both rows are rebuilt from those counts for each request.
 */
#include "games/quillon/popups/ItemListBox.h"

#include <fmt/format.h>
#include "games/quillon/config/ItemDataHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"

namespace QuillonApp {
namespace {

constexpr int kRewardsText = 35;
constexpr size_t kMostInOneRow = 4;
constexpr int kFirstOfTwoRows = 3;

}  // namespace

void ItemListBox::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    Title->SetText(GameText(kRewardsText));
}

void ItemListBox::SetData(const std::shared_ptr<PopupFreeData>& data) {
    SubPopupBaseView::SetData(data);
    const auto gift = Request<ItemListBoxData>();
    // Without a gift the counts are empty, which leaves both rows empty.
    SetRewardList(gift ? LevelConfigHelper::GetItemsDictionaryByString(gift->items) : ItemCounts());
}

void ItemListBox::SetRewardList(const ItemCounts& rewardDic) {
    // Emptied first, because the loop picks a row by how many items row1List already holds.
    row1List->RemoveChildrenToPool();
    row2List->RemoveChildrenToPool();
    const bool twoRows = rewardDic.size() > kMostInOneRow;
    rowControl->Select(twoRows ? 1 : 0);
    for (const auto& [type, count] : rewardDic) {
        // Four types stay in one row. With five, the first three fill row1List, and the other two
        // go to row2List.
        const Ref<UiList> row = twoRows && row1List->ItemCount() == kFirstOfTwoRows ? row2List : row1List;
        const Ref<UiComponent> item = row->AddItemFromPool();
        item->GetChild<UiText>("itemCount")->SetText(fmt::format("×{}", count));
        item->GetChild<UiLoader>("ItemPic")->SetUrl(ItemDataHelper::ItemIconUrl(type));
    }
}

}  // namespace QuillonApp
