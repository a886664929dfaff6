/*
 * Declares the settings popup, which takes its whole behaviour from SettingSwitches.
 */
#pragma once

#include "games/quillon/popups/SettingSwitches.h"

namespace QuillonApp {

struct GameSettingPopupData : PopupData {
    GameSettingPopupData();
};

class GameSettingPopup final : public SettingSwitches {};

}  // namespace QuillonApp
