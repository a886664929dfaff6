/*
 * Keeps a press as a flag, the depth at its last change and the time of that change, and derives
 * the present depth from these whenever it draws. Pointer events set the flag, and drawing turns
 * the depth into a tint and a scale. Nothing is updated between frames, so drawing itself asks for
 * the next frame while the depth is still on its way.
 */
#include "platform/engine/canvas/Selectable.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/FrameLoop.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/render/Redraw.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

constexpr Seconds kPressTime = 0.08;

/// What is larger than this both ways is a backdrop, which should not seem to be a button.
constexpr float kBackdropSide = 500;

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(Host().RawTransform());
}

void Selectable::SetInteractable(bool value) {
    SetVisibleValue(interactable, value);
    if (!interactable) SetPressed(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (Accepts(eventData)) SetPressed(true);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Does not ask for interactability, so a press still ends if a canvas group was switched off
    // meanwhile.
    if (eventData.button == PointerButton::Left) SetPressed(false);
}

void Selectable::BeginDraw(Batcher&, DrawState& state) {
    if (!interactable) state.tint = state.tint * disabledTint;
    const float depth = PressDepth();
    // The clamp in PressDepth yields exactly 0 or 1 at the ends, so this comparison does come true
    // and the redraws stop.
    if (depth != (pressed ? 1.0f : 0.0f)) Screen::RequestRedraw();
    if (depth == 0) return;

    const Rect rect = GetRectTransform()->GetRect();
    if (std::min(rect.width, rect.height) > kBackdropSide) return;
    state.tint = state.tint * Lerp(Color::White(), pressedTint, depth);
    const Vec3 centre = Host().RawTransform().TransformPoint({rect.Center(), 0});
    const Vec3 scale(glm::mix(1.0f, pressedScale, depth));
    // Read from the right: the centre moves to the origin, is scaled there and moves back. It is a
    // world point because the adjustment follows the object's own matrix.
    state.adjustment = glm::translate(glm::scale(glm::translate(state.adjustment, centre), scale), -centre);
}

void Selectable::OnCreate() {
    UIBehaviour::OnCreate();
    if (!GetComponentInChildren<Graphic>(true)) Host().AddComponent<Image>()->SetColor(Color::Clear());
}

void Selectable::OnDisable() {
    // Resets without SetPressed, so the widget is at rest at once instead of easing back.
    pressed = false;
    depthAtChange = 0;
}

bool Selectable::Accepts(const PointerEventData& eventData) const {
    return eventData.button == PointerButton::Left && IsInteractable();
}

void Selectable::SetPressed(bool value) {
    if (pressed == value) return;
    // Must be read before the time and the flag change, as it depends on both. A release 0.04 s
    // into a press starts at depth 0.5 and takes another 0.04 s to reach 0.
    depthAtChange = PressDepth();
    changeTime = FrameTime::UnscaledNow();
    pressed = value;
    Screen::RequestRedraw();
}

float Selectable::PressDepth() const {
    const auto travelled = static_cast<float>((FrameTime::UnscaledNow() - changeTime) / kPressTime);
    return std::clamp(depthAtChange + (pressed ? travelled : -travelled), 0.0f, 1.0f);
}

}  // namespace Kiln
