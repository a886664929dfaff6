#include "framework/extensions/MaterialShaderFixer.h"

#include "platform/base/Log.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework::MaterialShaderFixer {

void FixShadersInAssetPackage(const Ref<SceneObject>& loadedObject) {
    if (!loadedObject) return;
    for (const Ref<Renderer>& renderer : loadedObject->GetComponentsInChildren<Renderer>(true))
        FixShaderForMaterial(renderer->SharedMaterial());
}

void FixShaderForMaterial(const Ref<Material>& material) {
    if (!material) return Log::Warning("Material is null!");
    const std::string name = material->GetShader().name;
    Log::Info("Fixing shader for material: " + material->Name() + " (Shader: " + name + ")");
    if (const Shader* shader = Shader::Find(name))
        material->SetShader(*shader);
    else
        Log::Warning("Shader not found: " + name);
}

}  // namespace KavriFramework::MaterialShaderFixer
