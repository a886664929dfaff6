#pragma once

#include "demos/Namespaces.h"
#include "framework/ui/UIManager.h"

namespace KilnDemos {

/// Opens a page when its scene starts.
class OpenPage final : public Component {
public:
    void OnFirstFrame() override { UIManager::Instance()->OpenUI(path); }

private:
    std::string path;

    KILN_FIELDS(OpenPage, Component, path)
};

}  // namespace KilnDemos
