#pragma once

#include <compare>
#include <optional>
#include <span>
#include <string_view>

namespace Kiln {

class Batcher;
class Camera;

/// Where a drawable comes in its camera's pass; the least is drawn first, and equals in the order they were listed.
struct DrawOrder {
    int sortingLayer = 0;  ///< See `SortingLayerValue`.
    int sortingOrder = 0;
    /// Opaque ones come first, and the nearest of them first, so that the depth test spares the driver what they hide.
    bool blended = true;
    /// Minus the distance in front of the camera, so that the farthest comes first; for opaque ones, the distance.
    float nearness = 0;

    auto operator<=>(const DrawOrder&) const = default;
};

/// The rank of a sorting layer: "Background" -1, "Default" 0, "UI" 1, "DefaultTop" 2. An unknown name ranks 0.
int SortingLayerValue(std::string_view name);

/// Anything that cameras draw: a world renderer, a canvas, the toolkit's stage. Whoever changes how one looks calls
/// `Screen::RequestRedraw`, since a frame in which nothing changed is not drawn. Main thread only.
class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable();

    /// The listed ones, oldest first. Invalid after one is listed or unlisted.
    static std::span<Drawable* const> All();

    /// Its place in the pass of `camera`, or none to stay out of it. A null camera asks about the overlay pass, which
    /// covers the screen after all cameras, at full resolution.
    virtual std::optional<DrawOrder> OrderIn(const Camera* camera) const = 0;
    virtual void Draw(Batcher& batcher) = 0;

protected:
    /// Only listed drawables are asked; list one while it is enabled. Destruction unlists it.
    void SetListed(bool listed);

private:
    bool listed = false;
};

}  // namespace Kiln
