/*
 * Tweens the scale that the button is drawn at when it is pressed or released, and plays its sound
 * on a click. The size and the area that takes taps stay as they are.
 */
#include "platform/toolkit/UiButton.h"

#include "platform/engine/audio/AudioClip.h"
#include "platform/toolkit/UiDrawContext.h"
#include "platform/toolkit/UiPackage.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiText.h"

namespace Kiln {
namespace {

constexpr Seconds kDipTime = 0.08;

}  // namespace

std::string UiButton::Title() const {
    const Ref<UiText> label = FindChild<UiText>("title");
    return label ? label->Text() : std::string();
}

void UiButton::SetTitle(std::string_view title) {
    if (const Ref<UiText> label = GetChild<UiText>("title")) label->SetText(title);
}

bool UiButton::OnPressed(bool down) {
    const auto setScale = [this](float value) {
        drawnScale = value;
        Invalidate();
    };
    // Ends the running tween first, or a quick release would leave two of them writing
    // `drawnScale`.
    dipping.Kill();
    dipping = Tween::To(this, [this] { return drawnScale; }, setScale, down ? dip : 1.0f, kDipTime);
    return true;
}

void UiButton::OnClicked(UiEvent&) {
    if (sound) UiRoot::Get()->PlaySound(sound->Asset().As<AudioClip>());
}

void UiButton::DrawContent(const UiDrawContext& context) {
    if (drawnScale == 1) return UiComponent::DrawContent(context);
    UiDrawContext dipped = context;
    // Keeps the centre in place: at 100 by 40 and a scale of 0.94 the corner moves in by 3 and
    // 1.2.
    dipped.matrix = context.matrix * UiMatrix::Pose(Size() * (1 - drawnScale) / 2.0f, 0, Vec2(drawnScale));
    UiComponent::DrawContent(dipped);
}

}  // namespace Kiln
