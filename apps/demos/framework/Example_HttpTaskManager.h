#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Starts one request of each kind through `HttpTaskManager`, and logs how they end.
class Example_HttpTaskManager final : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace KilnDemos
