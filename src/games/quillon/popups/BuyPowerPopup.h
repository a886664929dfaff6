#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/data/GameEvents.h"
#include "games/quillon/popups/CurrencyShop.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

struct BuyPowerPopupData : PopupData {
    BuyPowerPopupData();
};

/// One pack of the power shop. While the player owns such a pack, it offers to use that instead of selling another.
class GoodsAcornToPower final : public ViewBevhaviour {
public:
    void OnCreate() override;
    void SetData(const PowerPricingConfig& row);

    /// Both also take the place of its icon.
    Delegate<void(PowerPricingConfig, Vec3)> OnClickAction;
    Delegate<void(ItemTypeEnum, Vec3)> OnClickUseAction;

private:
    void UpdataUserCount(const ItemOwnerCountData& owned);

    Ref<UiObject> powericon;
    Ref<UiText> power_count;
    Ref<UiButton> btn, user_btn;
    UI_PARTS(powericon, power_count, btn, user_btn)

    PowerPricingConfig data;
    ItemTypeEnum itemType = ItemTypeEnum::None;
};

/// Sells power for acorns, and shows how long it takes to fill up. It stays up to date while it is closed.
class BuyPowerPopup final : public CurrencyShop {
public:
    static void Open(const char* openType);

    void OnCreate() override;
    void OnEnable() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;

private:
    void MakeCards();
    void Listen();
    void ShowPower();
    void UpdateTimer();
    void BuyPower(PowerPricingConfig row, Vec3 position);
    void UserPower(ItemTypeEnum itemType, Vec3 position);
    void FlyPack(ItemTypeEnum itemType, Vec3 position, Action arrived);

    Ref<UiObject> powericon_gain, power_normal, power_infinite;
    Ref<UiText> time_lack, time, time_full, countdown;
    Ref<UiProgressBar> progress;
    UI_PARTS(powericon_gain, power_normal, power_infinite, time_lack, time, time_full, countdown, progress)
};

}  // namespace QuillonApp
