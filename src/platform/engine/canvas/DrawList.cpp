/*
 * Flattens a canvas's object tree into steps and replays them into a batcher. Collect goes depth
 * first: an object's scopes, then its graphic, then its children. DrawSteps therefore needs no
 * tree, just index ranges, and recurses once for each enabled scope.
 */
#include "platform/engine/canvas/DrawList.h"

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/Layout.h"

namespace Kiln {

bool DrawList::BelongsToParentCanvas(const SceneObject& object) {
    if (!object.IsActiveSelf()) return false;
    const Canvas* canvas = object.RawComponent<Canvas>();
    // Collect does not go below an object refused here, so its whole subtree is left out. Rebuild
    // starts at its own host without this test.
    return !canvas || (canvas->IsEnabled() && !canvas->OverrideSorting());
}

void DrawList::Rebuild(Canvas& canvas) {
    Clear();
    Collect(canvas.Host());
}

void DrawList::Clear() {
    steps.clear();
    graphics.clear();
    controllers.clear();
}

void DrawList::Draw(Batcher& batcher, const DrawState& inherited) const {
    DrawSteps(batcher, inherited, 0, steps.size());
}

void DrawList::Collect(SceneObject& object) {
    const std::size_t firstScope = steps.size();
    for (Component* component : object.Components()) {
        if (auto* scope = dynamic_cast<IDrawScope*>(component)) steps.push_back({component, scope});
    }
    const std::size_t endOfScopes = steps.size();

    if (auto* graphic = object.RawComponent<Graphic>()) {
        steps.push_back({graphic});
        graphics.push_back(graphic);
    }
    for (const Transform* child : object.RawTransform().Children()) {
        if (BelongsToParentCanvas(child->Host())) Collect(child->Host());
    }

    // The end is known only once the children are in. Scopes of one object share it, so the later
    // ones nest in the first.
    for (std::size_t index = firstScope; index < endOfScopes; ++index) steps[index].scopeEnd = steps.size();
    for (Component* component : object.Components()) {
        if (auto* controller = dynamic_cast<LayoutController*>(component)) controllers.push_back(controller);
    }
}

void DrawList::DrawSteps(Batcher& batcher, const DrawState& state, std::size_t begin, std::size_t end) const {
    if (state.tint.a <= 0) return;
    for (std::size_t index = begin; index < end; ++index) {
        const Step& step = steps[index];
        // Skips this step alone: what a disabled scope covers is still drawn, in the outer state.
        if (!step.component->IsActiveAndEnabled()) continue;
        if (step.scope) {
            DrawState inner = state;
            step.scope->BeginDraw(batcher, inner);
            DrawSteps(batcher, inner, index + 1, step.scopeEnd);
            step.scope->EndDraw(batcher);
            // The recursion has drawn the covered steps. With a scope at 0 and scopeEnd 3, index
            // becomes 2 and the loop goes on at 3.
            index = step.scopeEnd - 1;
        } else if (auto* graphic = static_cast<Graphic*>(step.component); graphic != state.hidden) {
            graphic->Draw(batcher, state);
        }
    }
}

}  // namespace Kiln
