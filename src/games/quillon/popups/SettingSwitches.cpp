#include "games/quillon/popups/SettingSwitches.h"

#include "framework/bridge/AppBridge.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"

namespace QuillonApp {
namespace {

constexpr int kSoundOnText = 13;
constexpr int kSoundOffText = 14;
constexpr int kVibrationOnText = 15;
constexpr int kVibrationOffText = 16;

void ShowSwitch(const UiButton& button, bool isOff, int onText, int offText) {
    button.GetChild("open")->SetVisible(!isOff);
    button.GetChild("close")->SetVisible(isOff);
    button.GetChild<UiText>("text")->SetText(GameText(isOff ? offText : onText));
}

}  // namespace

void SettingSwitches::ApplyToUiRoot() {
    UiRoot::Get()->soundMuted = Player().SettingData.AudioMute.Value();
    UiRoot::Get()->vibrationOn = !Player().SettingData.ShakeMute.Value();
}

void SettingSwitches::OnCreate() {
    audio = View()->GetChild<UiButton>("btn_audio_tagger");
    shake = View()->GetChild<UiButton>("btn_shake_tagger");
    audio->onClick.Add(this, [this] { Flip(Player().SettingData.AudioMute); });
    shake->onClick.Add(this, [this] {
        Flip(Player().SettingData.ShakeMute);
        if (UiRoot::Get()->vibrationOn) AppBridge::Instance()->SetAppVibrate(AppBridge::VibrateLevel::Heavy);
    });
}

void SettingSwitches::Refresh() {
    const SettingData& settings = Player().SettingData;
    ShowSwitch(*audio, settings.AudioMute.Value(), kSoundOnText, kSoundOffText);
    ShowSwitch(*shake, settings.ShakeMute.Value(), kVibrationOnText, kVibrationOffText);
    ApplyToUiRoot();
}

void SettingSwitches::Flip(Reactive<bool>& setting) {
    setting.Set(!setting.Value());
    Refresh();
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ChangeSettings);
}

}  // namespace QuillonApp
