/*
 * Declares the clock view, whose text can be preset with a total before countdown events drive it.
 */
#pragma once

#include "games/quillon/view/ScreenEvents.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// The level's clock, which follows `CountdownTimeEvent`.
class GameTimeView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;

    // Changes the text and its colour alone: no total is stored and no clock is started.
    void SetTotalTime(int seconds) { ShowSeconds(seconds); }

private:
    void ShowTime(const CountdownTimeEvent& clock);
    void ShowSeconds(int seconds);
    void HideFrozen();

    Ref<UiText> frozenCountdownText;
    Ref<UiText> timeCountdownText;
    Ref<UiObject> time_infin;
    Ref<UiTransition> shakeCountdownTransition;
    Ref<UiController> frozen_show_contr;
    // State from the latest event, compared with the next one to notice a freeze ending.
    bool curIsFrozen = false;
};

}  // namespace QuillonApp
