#pragma once

#include "lobby/Namespaces.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/SceneObject.h"

namespace AssetsLobbyCoreApp {

/// Names the component on which the patch steps run their routines. Main thread only.
class LobbyTaskRunner {
public:
    static LobbyTaskRunner& Instance() {
        static PerModule<LobbyTaskRunner> instance;
        return *instance;
    }

    Routine StartRoutine(Task<> task) const { return Behaviour->StartRoutine(std::move(task)); }

    Ref<Component> Behaviour;
};

}  // namespace AssetsLobbyCoreApp
