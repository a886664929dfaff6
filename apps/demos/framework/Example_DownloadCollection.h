#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Starts a sequence download and a parallel one, and logs their progress and their collections.
class Example_DownloadCollection final : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace KilnDemos
