#pragma once

#include "games/quillon/data/RewardItem.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

class RewardListView;

struct TimeOverPopupData : PopupData, LevelRewardFields {
    TimeOverPopupData();
};

/// Offers more time or a skip, each for its prop or for acorns. Its close button gives the level up.
class TimeOverPopup final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
    void Close(bool isClickX = false, bool isClearAll = false) override;

private:
    /// One way on.
    struct Rescue {
        const char* button;
        ItemTypeEnum prop;
        int labelText;
        const char* byProp;  ///< How analytics name it.
        const char* byAcorns;
        void (TimeOverPopup::*take)(const char* way, int consumeAcorn);
    };
    static const Rescue kRescues[2];

    void UpdateItemInfo();
    void PlayEntrance();
    void OnAnimPlayComplete();
    void Choose(const Rescue& rescue);
    void JumpLevel(const char* skipType, int consumeAcorn);
    void AddTime(const char* addType, int consumeAcorn);

    Ref<UiTransition> anim;
    Ref<RewardListView> rewardList;
};

}  // namespace QuillonApp
