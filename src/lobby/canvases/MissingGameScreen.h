#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/canvas/Button.h"

namespace AssetsLobbyCoreApp {

/// The whole of a game that this build does not carry: its scene says so, and this leads back.
class MissingGameScreen final : public Component {
public:
    void OnCreate() override;

private:
    Ref<Button> backButton;

    KILN_FIELDS(MissingGameScreen, Component, backButton)
};

}  // namespace AssetsLobbyCoreApp
