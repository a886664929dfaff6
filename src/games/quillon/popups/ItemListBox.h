/*
 * Declares a box that receives a gift's items as text and spreads them over two lists.
 */
#pragma once

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct ItemListBoxData : PopupFreeData {
    ItemListBoxData() { ComponentName = "get_items_cardGift"; }

    std::string items;  ///< "type,count;type,count".
};

/// Shows the items of a gift. It grants nothing.
class ItemListBox final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupFreeData>& data) override;

private:
    void SetRewardList(const ItemCounts& rewardDic);

    // The second list stays empty while the gift has four types or fewer.
    Ref<UiList> row1List, row2List;
    Ref<UiText> Title;
    // Index 0 selects the layout with one row, 1 the one with two.
    Ref<UiController> rowControl;
    UI_PARTS(row1List, row2List, Title, rowControl)
};

}  // namespace QuillonApp
