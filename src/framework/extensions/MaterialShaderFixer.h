#pragma once

#include "framework/Framework.h"
#include "platform/base/Ref.h"

namespace Kiln {
class Material;
class SceneObject;
}  // namespace Kiln

/// Binds the materials of loaded objects to the running app's own shaders of the same names. Main thread only.
namespace KavriFramework::MaterialShaderFixer {

/// Of every renderer in the tree, active or not.
void FixShadersInAssetPackage(const Ref<SceneObject>& loadedObject);
/// A shader that the app lacks is a warning, and stays.
void FixShaderForMaterial(const Ref<Material>& material);

}  // namespace KavriFramework::MaterialShaderFixer
