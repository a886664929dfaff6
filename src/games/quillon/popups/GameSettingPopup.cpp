/*
 * Supplies the component name and translated title that a request for the settings popup carries.
 */
#include "games/quillon/popups/GameSettingPopup.h"

#include "games/quillon/config/LanguageHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 83;

}  // namespace

GameSettingPopupData::GameSettingPopupData() {
    ComponentName = "game_setting_popup";
    Title = GameText(kTitleText);
}

}  // namespace QuillonApp
