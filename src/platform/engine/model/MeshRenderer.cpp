/*
 * Sorts and draws a mesh part by part, pairing each part with a material by index, skipping parts
 * that have none, and letting a single blended part decide the order of the whole mesh.
 */
#include "platform/engine/model/MeshRenderer.h"

#include "platform/engine/model/LitShading.h"

namespace Kiln {

void MeshRenderer::SetMesh(Ref<Mesh> value, std::vector<Ref<Material>> materials) {
    mesh = std::move(value);
    partMaterials = std::move(materials);
    // The first part's material lives in the base class from here on: `MaterialOf(0)` reads it
    // there and not from `partMaterials`, so a later change of the shared material shows.
    SetSharedMaterial(partMaterials.empty() ? nullptr : partMaterials.front());
    Screen::RequestRedraw();
}

Ref<Material> MeshRenderer::MaterialOf(std::size_t part) const {
    if (part == 0) return SharedMaterial();
    return part < partMaterials.size() ? partMaterials[part] : nullptr;
}

std::optional<DrawOrder> MeshRenderer::OrderIn(const Camera* camera) const {
    std::optional<DrawOrder> order = Renderer::OrderIn(camera);
    if (!order || !mesh) return std::nullopt;
    for (std::size_t part = 0; part < mesh->PartCount(); ++part) {
        const Ref<Material> surface = MaterialOf(part);
        if (surface && surface->IsKeywordEnabled(LitShading::kAlphaBlend)) return order;
    }
    order->blended = false;
    // Turns the base's order around, so that a nearness of 5 sorts as -5.
    order->nearness = -order->nearness;
    return order;
}

void MeshRenderer::DrawWith(Batcher& batcher, const Mat4& model, Color tint) {
    for (std::size_t part = 0; mesh && part < mesh->PartCount(); ++part) {
        const Ref<Material> surface = MaterialOf(part);
        if (!surface) continue;
        // The callback captures references and copies by value, so it does not reach back into
        // this renderer when it runs.
        batcher.DrawCustom([shape = mesh, part, surface, model, tint](const CustomDrawContext& context) {
            LitShading::Use(*surface, tint, model, context.viewProjection);
            shape->DrawPart(part);
        });
    }
}

std::optional<Renderer::Bounds> MeshRenderer::LocalBounds() const {
    const std::optional<Box> box = mesh ? mesh->Tree().Bounds() : std::nullopt;
    if (!box) return std::nullopt;
    return Bounds{box->least, box->greatest};
}

}  // namespace Kiln
