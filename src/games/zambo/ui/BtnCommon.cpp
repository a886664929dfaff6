/*
 * Adds a short scale animation to the press and release of a button, on top of the base class's
 * own handling.
 */
#include "games/zambo/ui/BtnCommon.h"

namespace Zambo {
namespace {

constexpr float kPressedScale = 0.8f;
constexpr Seconds kScaleTime = 0.1;

}  // namespace

void BtnCommon::OnPointerDown(PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    ScaleTo(kPressedScale);
}

void BtnCommon::OnPointerUp(PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    ScaleTo(1);
}

void BtnCommon::ResetScale() {
    // A tween still running would overwrite the full size in the next frames.
    scaling.Kill();
    GetTransform()->SetLocalScale(Vec3(1));
}

void BtnCommon::ScaleTo(float scale) {
    // A release within the 0.1 seconds of the press would otherwise leave two tweens pulling at
    // one scale.
    scaling.Kill();
    scaling = Linear(Tween::Scale(GetTransform(), scale, kScaleTime));
}

}  // namespace Zambo
