/*
 * Keeps two sliders, their labels and the scene's lighting in step: OnFirstFrame copies the
 * present light into the sliders, and later slider moves go back out to the light.
 */
#include "games/orvik/OrvikLightChange.h"

#include <fmt/format.h>

#include "platform/engine/model/Light.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Scenes.h"

namespace Orvik {
namespace {

constexpr float kWhiteLevel = 255;

Ref<Light> SceneLight() {
    const Ref<SceneObject> object = Scenes::Find("Light");
    return object ? object->GetComponent<Light>() : nullptr;
}

// Rounds to two decimals, then shows at most four significant digits: 0.333 reads 0.33, and
// 127.456 reads 127.5.
void ShowValue(const Slider& slider, Text& label) {
    label.SetText(fmt::format("{:.4g}", std::round(slider.Value() * 100) / 100));
}

}  // namespace

void OrvikLightChange::OnCreate() {
    ambientLightSlider->onValueChanged.Add({this, &OrvikLightChange::OnAmbientChange});
    lightSlider->onValueChanged.Add({this, &OrvikLightChange::OnLightChange});
}

void OrvikLightChange::OnFirstFrame() {
    ambientLightSlider->SetValue(std::nearbyint(Graphics::AmbientLight().r * kWhiteLevel));
    ShowValue(*ambientLightSlider, *ambientLightText);
    // Without a light the slider keeps its own value, which the label then shows.
    if (const Ref<Light> light = SceneLight()) lightSlider->SetValue(light->Intensity());
    ShowValue(*lightSlider, *lightText);
}

void OrvikLightChange::OnAmbientChange(float value) {
    ShowValue(*ambientLightSlider, *ambientLightText);
    // The cast keeps eight bits, so value must round to 0 through 255; 256 would come out as
    // black.
    const float grey = static_cast<std::uint8_t>(std::lrint(value)) / kWhiteLevel;
    Graphics::SetAmbientLight({grey, grey, grey, 1});
}

void OrvikLightChange::OnLightChange(float value) {
    ShowValue(*lightSlider, *lightText);
    if (const Ref<Light> light = SceneLight()) light->SetIntensity(value);
}

}  // namespace Orvik
