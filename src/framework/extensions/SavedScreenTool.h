#pragma once

#include "framework/Framework.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// A developer's tool: F1 saves the screen as PNG in the data folder and in the persistent folder.
class SavedScreenTool : public Component {
public:
    void OnFrame() override;

    static Task<> UploadPNG();
};

}  // namespace KavriFramework
