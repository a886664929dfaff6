#include "module/Startup.h"

#include "platform/engine/Engine.h"

namespace Kiln {

void RegisterEverything() {
    RegisterEngine();
}

void StartModule() {}

}  // namespace Kiln
