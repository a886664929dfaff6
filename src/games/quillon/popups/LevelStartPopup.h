#pragma once

#include <vector>

#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/PoolingSystem.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct LevelStartPopupData : PopupData {
    LevelStartPopupData() { ComponentName = "level_start_popup"; }

    int count = 0;                           ///< The power that the level costs.
    std::vector<Ref<UiButton>> hideBtnList;  ///< Hidden while the popup is open.
};

/// Takes the level's power, or offers the shop, and then fades into the level.
class LevelStartPopup final : public SubPopupBaseView, public PoolingObjectRemote {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX = false, bool isClearAll = false) override;
    void OnEnterPool() override;
    void OnExitPool() override;

private:
    void ShowPageButtons(bool visible);
    void OnStartClick();
    void Pay(int cost, const EconomyView& bar);
    void LevelStartAsync();

    Ref<UiText> powerRequireText;
    Ref<UiImage> normalPowerIcon, infinitePowerIcon;
    Ref<UiButton> btn;
    Ref<UiTransition> power_show, power_hide, infinite_show;
    UI_PARTS(powerRequireText, normalPowerIcon, infinitePowerIcon, btn, power_show, power_hide, infinite_show)
};

}  // namespace QuillonApp
