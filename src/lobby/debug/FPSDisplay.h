#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// Shows a smoothed frame rate.
class FPSDisplay final : public Component {
public:
    void OnFrame() override;

    Ref<Text> fpsText;

    KILN_FIELDS(FPSDisplay, Component, fpsText)

private:
    float deltaTime = 0;
};

}  // namespace AssetsLobbyCoreApp
