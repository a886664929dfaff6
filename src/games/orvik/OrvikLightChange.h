#pragma once

#include "games/orvik/Orvik.h"
#include "platform/engine/canvas/Slider.h"
#include "platform/engine/canvas/Text.h"

namespace Orvik {

/// Two sliders that tune the ambient light and the scene's object "Light" by hand.
class OrvikLightChange final : public Component {
public:
    /// `value` is a grey level from 0 to 255.
    void OnAmbientChange(float value);
    void OnLightChange(float value);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Ref<Slider> ambientLightSlider;
    Ref<Text> ambientLightText;
    Ref<Slider> lightSlider;
    Ref<Text> lightText;

    KILN_FIELDS(OrvikLightChange, Component, ambientLightSlider, ambientLightText, lightSlider, lightText)
};

}  // namespace Orvik
