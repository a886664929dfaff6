#include "platform/engine/Engine.h"

#include "platform/engine/scene/Scenes.h"

namespace Kiln {

void RegisterEngine() {
    Scenes::Install();
}

}  // namespace Kiln
