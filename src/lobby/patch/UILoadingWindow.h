#pragma once

#include "lobby/Namespaces.h"
#include "platform/engine/canvas/Text.h"

namespace AssetsLobbyCoreApp {

/// Shows "Loading" and a growing row of dots in the label of its child "info".
class UILoadingWindow final : public Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<Text> _info;
    int _countdown = 0;
    float _timer = 0;  ///< Seconds until the next dot.
};

}  // namespace AssetsLobbyCoreApp
