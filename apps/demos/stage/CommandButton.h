#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Makes the button on its object call a public method of the scene's demo.
class CommandButton final : public Component {
public:
    void OnCreate() override;

private:
    /// The method's name.
    std::string command;

    KILN_FIELDS(CommandButton, Component, command)
};

}  // namespace KilnDemos
