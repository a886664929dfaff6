/*
 * Forwards the view layer's questions about text, infinite power and shaking, and its sound
 * request, to the objects that own them. Values are read anew at each call, so nothing here needs
 * refreshing.
 */
#include "games/quillon/view/GameServices.h"

#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp::GameServices {

std::string Text(int id) {
    return GameText(id);
}

std::int64_t InfinitePowerEnd() {
    return Player().BaseData.GetPowerInfinite();
}

bool IsShakeMuted() {
    return Player().SettingData.ShakeMute.Value();
}

void PlayFlyArriveSound() {
    AudioManager::Ins()->PlayFlyArriveSound();
}

void ShowEconomyForAward() {}

Vec3 AcornIconPosition() {
    return {};
}

Vec3 PowerIconPosition() {
    return {};
}

}  // namespace QuillonApp::GameServices
