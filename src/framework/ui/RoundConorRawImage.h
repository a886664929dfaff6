#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/RawImage.h"

namespace KavriFramework {

/// A raw image with rounded corners and a border. Taps in the cut corners go through it.
class RoundConorRawImage final : public RawImage {
public:
    static constexpr float defaultCorner = 4;

    /// The radii: bottom left, bottom right, top right, top left.
    Vec4 Corner4() const { return m_Corner4; }
    /// An opacity of its own, on top of that of its colour.
    float Alpha() const { return m_Alpha; }
    float BorderWidth() const { return m_BorderWidth; }
    Color BorderColor() const { return m_BorderColor; }

    void SetCorner4(Vec4 value) { SetShaderProperty(m_Corner4, value); }
    void SetAlpha(float value) { SetShaderProperty(m_Alpha, value); }
    void SetBorderWidth(float value) { SetShaderProperty(m_BorderWidth, value); }
    void SetBorderColor(Color value) { SetShaderProperty(m_BorderColor, value); }

    /// Passes the settings and the present size to the shader.
    void UpdateMaterial();

    bool Raycast(Vec2 sp, const Ref<Camera>& eventCamera) override;
    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnRectChanged() override;

private:
    template <class T>
    void SetShaderProperty(T& field, T value) {
        field = value;
        UpdateMaterial();
    }
    bool IsInCutCorner(Vec2 local);

    Vec4 m_Corner4{defaultCorner};
    float m_Alpha = 1;
    float m_BorderWidth = 1;
    Color m_BorderColor = Color::Black();

    Ref<Material> ownMaterial;

    KILN_FIELDS(RoundConorRawImage, RawImage, m_Corner4, m_Alpha, m_BorderWidth, m_BorderColor)
};

}  // namespace KavriFramework
