#include "module/Startup.h"

#include "framework/Framework.h"
#include "framework/bridge/AppBridge.h"
#include "framework/tree/TreeNodeRoot.h"
#include "games/quillon/Quillon.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/toolkit/UiRoot.h"

namespace Kiln {

void RegisterEverything() {
    RegisterEngine();
    RegisterToolkit();
    KavriFramework::RegisterFramework();
    QuillonApp::RegisterQuillon();
}

void StartModule() {
    KavriFramework::ITreeNodeExtend::Create<KavriFramework::TreeNodeRoot>(nullptr);
    KavriFramework::AppBridge::Instance()->Init(static_cast<bool>(Runtime::Options().callHost));
}

}  // namespace Kiln
