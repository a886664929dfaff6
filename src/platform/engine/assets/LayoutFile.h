#pragma once

#include <string_view>

#include "platform/base/Ref.h"

namespace Kiln {

class AssetLibrary;
class SceneObject;

/// Builds the template that a layout describes (docs/content.md; macros are the content build's business). The children
/// of a scene's template are the scene's roots. Throws `std::runtime_error`, naming file and line, and leaves no
/// object.
Ref<SceneObject> BuildLayout(std::string_view xml, AssetLibrary& assets);

}  // namespace Kiln
