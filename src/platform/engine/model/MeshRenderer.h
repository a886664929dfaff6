#pragma once

#include "platform/engine/model/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace Kiln {

/// Draws a mesh lit (see LitShading.h) and with depth. The renderer's material is that of the mesh's first part.
/// Opaque meshes come before everything else of their sorting order, the nearest first.
class MeshRenderer final : public Renderer {
public:
    /// With one material for each part. A part without one is not drawn.
    void SetMesh(Ref<Mesh> value, std::vector<Ref<Material>> materials);

    std::optional<DrawOrder> OrderIn(const Camera* camera) const override;
    void DrawWith(Batcher& batcher, const Mat4& model, Color tint) override;
    std::optional<Bounds> LocalBounds() const override;

private:
    Ref<Material> MaterialOf(std::size_t part) const;

    Ref<Mesh> mesh;
    std::vector<Ref<Material>> partMaterials;

    KILN_FIELDS(MeshRenderer, Renderer, mesh, partMaterials)
};

}  // namespace Kiln
