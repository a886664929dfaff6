#pragma once

#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

struct GameSettingPopupData : PopupData {
    GameSettingPopupData();
};

class GameSettingPopup : public SubPopupBaseView {
public:
    void OnCreate() override;
};

}  // namespace QuillonApp
