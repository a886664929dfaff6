#include "module/Startup.h"

#include "framework/Framework.h"
#include "platform/engine/Engine.h"

namespace Kiln {

void RegisterEverything() {
    RegisterEngine();
    KavriFramework::RegisterFramework();
}

void StartModule() {}

}  // namespace Kiln
