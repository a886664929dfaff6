#pragma once

#include "platform/engine/canvas/UIBehaviour.h"

namespace Kiln {

/// Fades its object and all below it, and decides whether they take input.
class CanvasGroup final : public Component, public IDrawScope, public IRaycastFilter {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);  ///< Clamped to 0..1.

    /// Off: widgets below are still hit, but do nothing.
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    /// Off: taps go through to what is behind.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    /// The product of the enabled groups' alphas, from `place` (which may be null) upward.
    static float CombinedAlpha(const Transform* place);
    static bool AllowsInteraction(const Transform& place);

    void BeginDraw(Batcher& batcher, DrawState& state) override;
    bool IsRaycastLocationValid(Vec2, const Ref<Camera>&) override { return blocksRaycasts; }

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    KILN_FIELDS(CanvasGroup, Component, alpha, interactable, blocksRaycasts)
};

}  // namespace Kiln
