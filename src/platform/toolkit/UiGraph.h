#pragma once

#include <vector>

#include "platform/toolkit/UiObject.h"

namespace Kiln {

struct Vertex;

/// The look of a rounded rectangle.
struct UiShape {
    enum class Gradient { Vertical, Horizontal, Radial };

    std::optional<Color> fill;
    std::optional<Color> fillEnd;
    Gradient gradient = Gradient::Vertical;
    Vec4 radii{0};  ///< Clockwise from the top left.
    std::optional<Color> stroke;
    float strokeWidth = 2;
    std::optional<Color> shadow;
    float shadowBlur = 16;
    Vec2 shadowOffset{0, 6};
};

/// A shape drawn without a picture, or the place of a scene object's particles. It takes taps only when it has a fill.
class UiGraph : public UiObject {
public:
    UiGraph();
    ~UiGraph() override;

    const UiShape& Shape() const { return shape; }
    void SetShape(const UiShape& value);

    Color GetColor() const override { return shape.fill.value_or(Color::Clear()); }
    void SetColor(Color value) override;

    /// Draws the particle systems in `target`'s tree at this place in the UI's order, and no longer in the world. The
    /// target's local pose counts from the graph's origin, in root units with y up. It is active only while the graph
    /// is shown, and is destroyed with it; one wrapped before is deactivated and stays the graph's until then.
    void Wrap(const Ref<SceneObject>& target);
    Ref<SceneObject> Wrapped() const { return wrapped; }

protected:
    void DrawContent(const UiDrawContext& context) override;
    UiObject* HitContent(Vec2 point) override;
    void OnResized() override;

private:
    void DrawWrapped(const UiDrawContext& context);

    UiShape shape;
    std::vector<Vertex> triangles;  ///< Empty when stale.
    Ref<SceneObject> wrapped;
};

}  // namespace Kiln
