#pragma once

#include <string>

#include "platform/engine/scene/SceneObject.h"
#include "platform/packages/AssetPlayMode.h"

namespace KavriFramework {

/// Boots the package system with one package, for a scene that runs without the lobby's launch. No one agrees to a
/// download there, so it completes only when nothing is missing.
class ResourcesInitialize final : public Kiln::Component {
public:
    void OnCreate() override;
    void OnFirstFrame() override { StartRoutine(Boot()); }

    std::string packageName = "DefaultPackage";
    Kiln::AssetPlayMode PlayMode = Kiln::AssetPlayMode::EditorSimulate;

    KILN_FIELDS(ResourcesInitialize, Kiln::Component, packageName, PlayMode)

private:
    Kiln::Task<> Boot();
};

}  // namespace KavriFramework
