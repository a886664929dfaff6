/*
 * Brackets the drawing of an object's subtree with a clip rectangle or a mask shape, which the
 * matching EndDraw removes. Mask replaces both drawing calls, so it pushes no clip, but keeps the
 * rectangle test for hits.
 */
#include "platform/engine/canvas/Mask.h"

#include "platform/engine/canvas/Graphic.h"

namespace Kiln {

void RectMask::BeginDraw(Batcher& batcher, DrawState& state) {
    const Rect rect = GetRectTransform()->GetRect();
    batcher.PushClip(rect, state.adjustment * Host().RawTransform().LocalToWorld());
}

void RectMask::EndDraw(Batcher& batcher) {
    batcher.PopClip();
}

bool RectMask::IsRaycastLocationValid(Vec2 screenPoint, const Ref<Camera>& eventCamera) {
    return GetRectTransform()->ContainsScreenPoint(screenPoint, eventCamera);
}

void Mask::BeginDraw(Batcher& batcher, DrawState& state) {
    auto* shape = Host().RawComponent<Graphic>();
    if (shape && showMaskGraphic) shape->Draw(batcher, state);
    state.hidden = shape;

    batcher.BeginMask();
    if (shape) {
        // The shape is drawn with a white tint instead of the inherited one, so a tint from above
        // does not alter the mask.
        shape->Draw(batcher, {.tint = Color::White(), .adjustment = state.adjustment});
    } else {
        const Rect rect = GetRectTransform()->GetRect();
        batcher.DrawRect(rect, {0, 0, 1, 1}, state.adjustment * Host().RawTransform().LocalToWorld(), {});
    }
    batcher.EndMask();
}

void Mask::EndDraw(Batcher& batcher) {
    batcher.PopMask();
}

}  // namespace Kiln
