#pragma once

#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct LevelLockPopupData : PopupData {
    LevelLockPopupData();

    std::string unlockCondition;  ///< An `UnlockCondition`, as JSON.
};

/// Says what unlocks a style.
class LevelLockPopup final : public SubPopupBaseView {
public:
    void OnCreate() override;
    void SetData(const std::shared_ptr<PopupData>& data) override;
};

}  // namespace QuillonApp
