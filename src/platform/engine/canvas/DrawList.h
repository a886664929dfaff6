#pragma once

#include <span>
#include <vector>

#include "platform/engine/canvas/UIBehaviour.h"

namespace Kiln {

class Canvas;
class LayoutController;

/// The active objects of one canvas, flattened into drawing order, so that a frame searches for no components.
/// It holds bare pointers: its canvas rebuilds it after every change of the tree.
class DrawList {
public:
    /// Whether the object is active and has no canvas that hides it or sorts it apart.
    static bool BelongsToParentCanvas(const SceneObject& object);

    void Rebuild(Canvas& canvas);
    void Clear();
    void Draw(Batcher& batcher, const DrawState& inherited) const;

    /// Back to front; a graphic's index is its depth. Disabled ones are included.
    std::span<Graphic* const> Graphics() const { return graphics; }

    /// Children before their parents.
    std::span<LayoutController* const> Controllers() const { return controllers; }

private:
    /// Either a graphic, or a scope that covers the steps before `scopeEnd`.
    struct Step {
        Component* component = nullptr;
        IDrawScope* scope = nullptr;
        std::size_t scopeEnd = 0;
    };

    void Collect(SceneObject& object);
    void DrawSteps(Batcher& batcher, const DrawState& state, std::size_t begin, std::size_t end) const;

    std::vector<Step> steps;
    std::vector<Graphic*> graphics;
    std::vector<LayoutController*> controllers;
};

}  // namespace Kiln
