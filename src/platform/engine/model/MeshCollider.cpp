/*
 * Casts world-space rays against colliders, each of which tests its own mesh's tree, while
 * enabling and disabling maintain the per-module list that the layer-filtered query walks.
 */
#include "platform/engine/model/MeshCollider.h"

#include "platform/base/PerModule.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

PerModule<std::vector<MeshCollider*>> enabledColliders;

}  // namespace

std::optional<float> MeshCollider::Raycast(const Ray& ray) const {
    const Mat4& toWorld = Host().RawTransform().LocalToWorld();
    // An object flattened by a scale of (1, 0, 1) has determinant 0 and no inverse, so nothing
    // hits it.
    if (!mesh || !std::isnormal(glm::determinant(toWorld))) return std::nullopt;

    // The direction keeps the scale that it gets, so that distances stay those of the world.
    const Mat4 toLocal = glm::inverse(toWorld);
    return mesh->Tree().Raycast({Vec3(toLocal * Vec4(ray.origin, 1)), Vec3(toLocal * Vec4(ray.direction, 0))});
}

void MeshCollider::OnEnable() {
    enabledColliders->push_back(this);
}

void MeshCollider::OnDisable() {
    std::erase(*enabledColliders, this);
}

std::optional<Physics::Hit> Physics::Raycast(const Ray& ray, unsigned layers) {
    std::optional<Hit> nearest;
    for (MeshCollider* collider : *enabledColliders) {
        if ((layers >> collider->Host().Layer() & 1) == 0) continue;
        const std::optional<float> distance = collider->Raycast(ray);
        // With equal distances the collider that was enabled first stays, since only a smaller
        // distance replaces it.
        if (distance && (!nearest || *distance < nearest->distance)) nearest = Hit{collider, *distance};
    }
    return nearest;
}

}  // namespace Kiln
