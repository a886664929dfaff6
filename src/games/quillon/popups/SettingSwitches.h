#pragma once

#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// The sound and vibration switches of a popup, which has the buttons "btn_audio_tagger" and "btn_shake_tagger".
class SettingSwitches : public ViewBevhaviour {
public:
    /// Gives the UI root the player's settings. Call it once the player's data is known.
    static void ApplyToUiRoot();

    void OnCreate() override;
    void OnEnable() override { Refresh(); }

private:
    void Refresh();
    void FlipSound();
    void FlipVibration();

    Ref<UiButton> audio, shake;
};

}  // namespace QuillonApp
