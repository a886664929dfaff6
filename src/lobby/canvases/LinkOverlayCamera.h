#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace AssetsLobbyCoreApp {

/// Stacks the pages' camera on the camera beside it, on its first frame.
class LinkOverlayCamera final : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace AssetsLobbyCoreApp
