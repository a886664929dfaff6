#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace AssetsLobbyCoreApp {

/// Lets a UI test that runs in the host see the screen. When the host delivers "Inspect" to this component's object,
/// it calls the host's method "inspection" with what `kiln_inspect` would give.
class UiTestAgent final : public Component {
public:
    bool OnHostCall(const std::string& method, const std::string& text) override;
};

}  // namespace AssetsLobbyCoreApp
