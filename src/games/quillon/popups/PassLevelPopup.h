#pragma once

#include "games/quillon/data/RewardItem.h"
#include "games/quillon/view/ScreenEvents.h"
#include "games/quillon/view/SubPopupBaseView.h"
#include "games/quillon/view/UIFlyEfiice.h"

namespace QuillonApp {

class RewardListView;

/// Also a payload of the bus, on which the level hands it to the in-level screen.
struct PassLevelPopupData : PopupData, IEventListenerData {
    PassLevelPopupData() {
        ComponentName = "level_end_popup";
        State = kWithStars;
    }

    RewardItem reward;

    /// Set when the next level follows in the same scene. It runs after the level has advanced.
    Action ChangeMusic;
};

/// The content of the level-end container. It credits the acorns and the power when it opens, and advances the level
/// when it ends, whichever button ends it.
class PassLevelPopup final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;

private:
    /// Nothing flies for a reward of 0.
    FlyCall FlightOf(ItemTypeEnum icon, EconomyType currency, std::int64_t count, TweenObject& flight);
    void OnContinue();
    void CloseCallEevent();

    Ref<RewardListView> rewardList;
    TweenObject flyAcornGo, flyPowerGo;
    Action ChangeMusicCall;
    LevelChangeDataEvent levelChangeData;
};

}  // namespace QuillonApp
