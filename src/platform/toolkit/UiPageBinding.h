#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/Ref.h"
#include "platform/toolkit/UiDescription.h"

namespace Kiln {

class UiController;
class UiObject;

/// An object that depends on controllers, with those controllers by name.
struct UiPageBinding {
    using Controllers = std::map<std::string, Ref<UiController>>;

    Ref<UiObject> object;
    std::shared_ptr<const UiNode> node;
    Controllers forShowing;   ///< Around the object.
    Controllers forVariants;  ///< Its own as well.
};

}  // namespace Kiln
