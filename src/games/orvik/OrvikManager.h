#pragma once

#include <optional>
#include <string>

#include "games/orvik/Orvik.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {
class ModelPackage;
}

namespace Orvik {

/// The viewer's entry: loads the model that the start command's extra names, and gives it an `OrvikClick`.
/// A failure is told to the host once, and the lobby's watchdog then ends the launch.
class OrvikManager final : public Component {
public:
    /// From its first frame until its object is disabled.
    static Ref<OrvikManager> Instance();

    /// The extra's "modeMatrix", as JSON text.
    const std::optional<std::string>& InitMatrix() const { return initMatrix; }

    /// Frees the model's meshes, materials and textures.
    void UnloadModel();

    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override { UnloadModel(); }

private:
    struct Reading;

    /// Reads the file on the pool; the model appears in a later frame.
    void LoadModel(const std::string& extra);
    void ShowModel(Reading reading, const std::string& file, const std::string& extra);
    void ReleaseFileData();

    std::optional<std::string> initMatrix;
    Ref<ModelPackage> package;
};

}  // namespace Orvik
