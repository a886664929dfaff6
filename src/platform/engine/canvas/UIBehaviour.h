#pragma once

#include "platform/engine/canvas/RectTransform.h"

namespace Kiln {

class Batcher;
class Graphic;

/// A component of a canvas object. A class that overrides one of its hooks calls the base's as well.
class UIBehaviour : public Component {
public:
    /// Its object's; one is added when that has none.
    Ref<RectTransform> GetRectTransform();

    /// Screen pixels in one unit of that canvas.
    float CanvasScaleFactor() const;

    void OnCreate() override;

protected:
    /// Its rectangle has a new size or pivot.
    virtual void OnRectChanged() {}

    /// Fills `part`, unless a layout has, with the `T` of the nearest descendant of that name, if there is one.
    template <class T>
    void FindPart(Ref<T>& part, std::string_view name) const {
        if (part) return;
        if (const Ref<SceneObject> child = FindDescendant(name)) part = child->GetComponent<T>();
    }
    Ref<SceneObject> FindDescendant(std::string_view name) const;

private:
    Ref<RectTransform> rectTransform;
};

/// What the objects above a graphic have made of the way it is drawn.
struct DrawState {
    Color tint;
    Mat4 adjustment{1};               ///< Applied after the object's own matrix.
    const Graphic* hidden = nullptr;  ///< Serves as a mask only.
};

/// For a component that changes how its object and all below it are drawn. Asked only while it is enabled.
class IDrawScope {
public:
    virtual ~IDrawScope() = default;
    virtual void BeginDraw(Batcher& batcher, DrawState& state) = 0;
    virtual void EndDraw(Batcher& /*batcher*/) {}
};

/// For a component that can keep a point from hitting its object and all below it. Asked only while it is enabled.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Ref<Camera>& eventCamera) = 0;
};

}  // namespace Kiln
