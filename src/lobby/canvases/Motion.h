#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace AssetsLobbyCoreApp {

/// Eases its object in each time that is activated.
class PopIn final : public Component {
public:
    void OnEnable() override;
};

/// Keeps its object turning clockwise.
class Spin final : public Component {
public:
    void OnFrame() override;
};

}  // namespace AssetsLobbyCoreApp
