#pragma once

#include "platform/engine/canvas/UIBehaviour.h"

namespace Kiln {

/// Limits drawing and hits, of its object and all below it, to its rectangle. Costs no draw call.
class RectMask : public UIBehaviour, public IDrawScope, public IRaycastFilter {
public:
    void BeginDraw(Batcher& batcher, DrawState& state) override;
    void EndDraw(Batcher& batcher) override;
    bool IsRaycastLocationValid(Vec2 screenPoint, const Ref<Camera>& eventCamera) override;
};

/// Limits drawing to where its object's graphic is at least half opaque, and hits to its rectangle.
class Mask final : public RectMask {
public:
    void BeginDraw(Batcher& batcher, DrawState& state) override;
    void EndDraw(Batcher& batcher) override;

private:
    bool showMaskGraphic = true;

    KILN_FIELDS(Mask, Component, showMaskGraphic)
};

}  // namespace Kiln
