#pragma once

#include "games/quillon/data/RewardItem.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

class RewardListView;

struct GameExitPopupData : PopupData, LevelRewardFields {
    GameExitPopupData();
};

/// Shows what leaving the level gives up, and holds the level meanwhile.
class GameExitPopup final : public SubPopupBaseView {
public:
    /// Labels and connects a popup's buttons "btn_exit" and "btn_goon".
    static void BindChoice(const UiComponent& popup, const Action& exit, const Action& goOn);

    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX = false, bool isClearAll = false) override;

private:
    void Leave();

    Ref<RewardListView> rewardList;
};

}  // namespace QuillonApp
