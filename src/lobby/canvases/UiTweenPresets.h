#pragma once

#include <string>

#include "lobby/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/tween/Tween.h"

namespace Kiln {
class CanvasGroup;
class Graphic;
}  // namespace Kiln

/// Ready-made UI animations. `isForward` shows or presses, and false hides or releases. Fades add a canvas group where
/// there is none. `onComplete` runs when the animation ends, unless it is said to run at once. Main thread only.
namespace AssetsLobbyCoreApp::UiTweenPresets {

void PlayAllAnim();
void PauseAllAnim();

/// Bobs without end.
void DoMapIconLoop(const Ref<SceneObject>& go);

/// These activate the object to show it, completing at once, and deactivate it after hiding.
void DoShowUIByScale_101_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {});
void DoShowUIByScale_000_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {});

/// A show and a hide of one object interrupt each other. Showing what is fully shown does nothing and never completes.
void DoShowUIByFade_0_1(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {},
                        Seconds fadeDuration = 0.25, Seconds delay = 0);
void DoShowUIByFade_075_1_Add_Scale_125_1(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {},
                                          bool isIgnoreGoActive = false);
Ref<CanvasGroup> DoShowUIByFade_0_1_Add_Scale_075_1(const Ref<SceneObject>& go, bool isForward,
                                                    const Action& onComplete = {}, Seconds addDelay = 0,
                                                    bool isIgnoreGoActive = false,
                                                    const std::string& animId = "DoShowUIByFade_0_1_Add_Scale_075_1");

/// These complete at once. The first ends visible and the second invisible.
void DoBlink_Fade0_1(const Ref<SceneObject>& go, int loopNum = 2, const Action& onComplete = {});
void DoBlink_Fade1_0(const Ref<SceneObject>& go, float alpha = 1, Seconds time = 0.15, int loopNum = 2,
                     const Action& onComplete = {});

/// Nothing for an inactive graphic.
void DoBlinkColor(const Ref<Graphic>& go, Color toColor, Color fromColor, Seconds time = 0.1);
void DoDayNight(bool isDay, const Ref<Graphic>& dayImage, const Ref<Graphic>& nightImage);

/// These complete at once when showing, and leave the object's activity alone.
void DoShowUIHomeTypeButton_001_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {});
void DoShowUIHeadButton_011_111(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {},
                                Seconds duration = 0.25);
void DoShowUITextColor(const Ref<Graphic>& t, Color c, bool isForward, const Action& onComplete = {});

void DoButtonAnim_AddScaleRate(const Ref<SceneObject>& go, bool isForward, float addScaleRate = 1.2F,
                               const Action& onComplete = {}, Seconds duration = 0.075);

/// `duration` is that of the release.
void DoButtonAnim_AddScaleRateNew(const Ref<SceneObject>& go, bool isForward, const Action& onComplete = {},
                                  Seconds duration = 0.5);

/// Hiding deactivates only the mask.
void DoPopupAnim_ScaleAndFade_Mask(const Ref<SceneObject>& go, const Ref<SceneObject>& maskGo, bool isForward,
                                   const Action& onComplete = {});

/// Replaces the target's running animation by that of a button state: "Normal", "Selected", "Disabled", "Highlighted"
/// or "Pressed". Only the last runs `action`.
Tween DoButtonAnim_QElasticScaling(const Ref<SceneObject>& target, std::string_view animName,
                                   const Action& action = {});

void PunchPosition(const Ref<SceneObject>& animTarget, float punchScale = 5);
void DoToInt(int startNumber, int endNumber, Delegate<void(int)> onUpdateValueAction, Seconds time = 0.75);

}  // namespace AssetsLobbyCoreApp::UiTweenPresets
