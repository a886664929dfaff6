#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct BuyItemPopupData : PopupData {
    BuyItemPopupData() {
        ComponentName = "buy_item_popup";
        Title = "道具";
    }

    const ItemDataConfig* Item = nullptr;
    Ref<UiObject> ItemBtn;  ///< Where the prop flies once it is bought.
};

/// Sells one prop for acorns. The level is held until the close button is tapped or the prop has arrived.
class BuyItemPopup final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX = false, bool isClearAll = false) override;

private:
    void BuyItem();
    void Deliver(const BuyItemPopupData& order, int price);

    Ref<UiLoader> item_loader;
    const ItemPricingConfig* ItemPricing = nullptr;  ///< Without one the prop is not for sale.
};

}  // namespace QuillonApp
