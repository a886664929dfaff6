/*
 * Settles which material a renderer uses, where it falls in the drawing order and when it is
 * listed for drawing. A private material, once made, takes precedence over the shared one.
 * `OrderIn` and `Draw` work for a camera, while `DrawRenderers` draws a subtree without one and so
 * sorts without depth.
 */
#include "platform/engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {

void Renderer::SetSharedMaterial(Ref<Material> value) {
    // Handing back the private copy counts as no change, so it is not destroyed while in use.
    if (value == SharedMaterial()) return;
    Destroy(std::exchange(ownMaterial, nullptr));
    material = std::move(value);
    // Otherwise the next private copy would take the old shader instead of the new material's.
    shader.clear();
    Screen::RequestRedraw();
}

Ref<Material> Renderer::OwnMaterial() {
    if (ownMaterial) return ownMaterial;
    const Shader* named = Shader::Find(shader);
    if (!named && !shader.empty()) throw std::runtime_error("Unknown shader: " + shader);
    ownMaterial = material ? material->Clone() : New<Material>();
    if (named) ownMaterial->SetShader(*named);
    return ownMaterial;
}

std::optional<DrawOrder> Renderer::OrderIn(const Camera* camera) const {
    if (!camera || !drawnByCameras || !camera->SeesLayer(Host().Layer())) return std::nullopt;
    const Mat4& eye = camera->Host().RawTransform().LocalToWorld();
    // Depth along the camera's z axis alone; sideways distance does not count. For an unturned,
    // unscaled camera at z = -10, an object at z = 0 gets -10 and one at z = -5 gets -5.
    const float nearness = glm::dot(eye[3] - Host().RawTransform().LocalToWorld()[3], eye[2]);
    return DrawOrder{
        .sortingLayer = SortingLayerValue(sortingLayer), .sortingOrder = sortingOrder, .nearness = nearness};
}

void Renderer::Draw(Batcher& batcher) {
    DrawWith(batcher, Host().RawTransform().LocalToWorld(), Color::White());
}

void Renderer::OnCreate() {
    // Made at once, so an unknown shader name throws here and not at some later use.
    if (!shader.empty()) OwnMaterial();
}

void Renderer::OnEnable() {
    SetListed(true);
}

void Renderer::OnDisable() {
    SetListed(false);
}

void Renderer::OnDestroy() {
    Destroy(ownMaterial);
}

void DrawRenderers(Batcher& batcher, const SceneObject& root, const Mat4& worldToModel, Color tint) {
    std::vector<Ref<Renderer>> renderers = root.GetComponentsInChildren<Renderer>();
    // Stable, so renderers of equal layer and order keep the order in which the tree gave them.
    std::ranges::stable_sort(renderers, {}, [](const Ref<Renderer>& renderer) {
        return std::pair(SortingLayerValue(renderer->SortingLayer()), renderer->SortingOrder());
    });
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer->IsActiveAndEnabled()) continue;
        renderer->DrawWith(batcher, worldToModel * renderer->Host().RawTransform().LocalToWorld(), tint);
    }
}

}  // namespace Kiln
