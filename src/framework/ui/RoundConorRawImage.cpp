/*
 * Draws the image with a material of its own and feeds it the corner, border, opacity and size
 * values. Setters and size changes all go through `UpdateMaterial`, while hit testing works out
 * the same corner radii on the CPU.
 */
#include "framework/ui/RoundConorRawImage.h"

namespace KavriFramework {

void RoundConorRawImage::UpdateMaterial() {
    const Ref<Material> shown = GetMaterial();
    // A setter may run before `OnCreate` has made the material. The field keeps its value, and
    // `OnCreate` sends it on.
    if (!ownMaterial || !shown) return;
    const Vec2 size = GetRectTransform()->Size();
    shown->SetVector("_RoundedCorner", m_Corner4);
    shown->SetFloat("_Alpha", m_Alpha);
    shown->SetFloat("_BorderWidth", m_BorderWidth);
    shown->SetColor("_BorderColor", m_BorderColor);
    shown->SetFloat("_Width", size.x);
    shown->SetFloat("_Height", size.y);
}

bool RoundConorRawImage::Raycast(Vec2 sp, const Ref<Camera>& eventCamera) {
    const std::optional<Vec2> local = GetRectTransform()->ScreenToLocal(sp, eventCamera);
    // A point that has no local position is left to the base class to judge.
    return !(local && IsInCutCorner(*local)) && RawImage::Raycast(sp, eventCamera);
}

void RoundConorRawImage::OnCreate() {
    RawImage::OnCreate();
    ownMaterial = New<Material>(Shader::Find("Custom/UI/RoundConor"));
    SetMaterial(ownMaterial);
    UpdateMaterial();
}

void RoundConorRawImage::OnDestroy() {
    Destroy(ownMaterial);
}

void RoundConorRawImage::OnRectChanged() {
    RawImage::OnRectChanged();
    UpdateMaterial();
}

bool RoundConorRawImage::IsInCutCorner(Vec2 local) {
    const Vec2 outwards[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const Rect rect = GetRectTransform()->GetRect();
    for (int corner = 0; corner < 4; ++corner) {
        const float radius = m_Corner4[corner];
        // The sign flip lets one test serve four corners. In a 100 by 100 rectangle with radius
        // 10, a point (49, 49) from the centre gives (9, 9), whose length of about 12.7 exceeds
        // 10, so it is cut.
        const Vec2 beyondCentre = (local - rect.Center()) * outwards[corner] - (rect.Size() / 2.0f - radius);
        if (beyondCentre.x > 0 && beyondCentre.y > 0 && glm::length(beyondCentre) > radius) return true;
    }
    return false;
}

}  // namespace KavriFramework
