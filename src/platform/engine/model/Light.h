#pragma once

#include "platform/engine/render/Redraw.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// Shines along its transform's +Z, from infinitely far. Of several, the first that was enabled lights the scene.
class Light final : public Component {
public:
    /// Null when none is enabled.
    static const Light* Current();

    Color GetColor() const { return color; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { SetVisibleValue(intensity, value); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color;
    float intensity = 1;

    KILN_FIELDS(Light, Component, color, intensity)
};

}  // namespace Kiln
