#pragma once

#include "games/quillon/data/Reactive.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

/// A popup with the sound and vibration switches, the buttons "btn_audio_tagger" and "btn_shake_tagger".
class SettingSwitches : public SubPopupBaseView {
public:
    /// Gives the UI root the player's settings. Call it once the player's data is known.
    static void ApplyToUiRoot();

    void OnCreate() override;
    void OnEnable() override { Refresh(); }

private:
    void Refresh();
    void Flip(Reactive<bool>& setting);

    Ref<UiButton> audio, shake;
};

}  // namespace QuillonApp
