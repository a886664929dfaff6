#pragma once

#include "platform/engine/model/Mesh.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// Lets rays hit the triangles of a mesh, while it is enabled and its object is active.
class MeshCollider final : public Component {
public:
    void SetMesh(Ref<Mesh> value) { mesh = std::move(value); }

    /// The distance to where a ray in world space first meets it.
    std::optional<float> Raycast(const Ray& ray) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Mesh> mesh;

    KILN_FIELDS(MeshCollider, Component, mesh)
};

/// Main thread only.
namespace Physics {

/// Rays pass through the objects of this layer, unless their mask asks for it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr unsigned kDefaultRaycastLayers = ~(1U << kIgnoreRaycastLayer);

struct Hit {
    Ref<MeshCollider> collider;
    float distance = 0;
};

/// The nearest hit, however far. `layers` has a bit for each layer that takes part.
std::optional<Hit> Raycast(const Ray& ray, unsigned layers = kDefaultRaycastLayers);

}  // namespace Physics
}  // namespace Kiln
