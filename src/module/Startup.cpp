#include "module/Startup.h"

#include "framework/Framework.h"
#include "framework/bridge/AppBridge.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"

namespace Kiln {

void RegisterEverything() {
    RegisterEngine();
    KavriFramework::RegisterFramework();
}

void StartModule() {
    KavriFramework::ITreeNodeExtend::Create<KavriFramework::TreeNodeRoot>(nullptr);
    KavriFramework::AppBridge::Instance()->Init(static_cast<bool>(Runtime::Options().callHost));
}

}  // namespace Kiln
