/*
 * Boots the package system with a single package and patches it. `ResourcesInitializedEvent` goes
 * out only after the patch has succeeded and the package has become the default, so listeners may
 * load from it at once.
 */
#include "lobby/patch/ResourcesInitialize.h"

#include "framework/extensions/DebugManager.h"
#include "framework/resources/AssetPackageManager.h"
#include "lobby/config/AssetsLobbyDefines.h"
#include "lobby/patch/LoadingEvents.h"
#include "lobby/patch/LobbyTaskRunner.h"
#include "lobby/patch/PatchOperation.h"
#include "platform/base/FrameLoop.h"
#include "platform/engine/assets/Resources.h"

namespace KavriFramework {

void ResourcesInitialize::OnCreate() {
    constexpr int kFrameRate = 60;
    DebugManager::Log("资源系统运行模式：" + EnumName(PlayMode));
    FrameLoop::SetTargetFrameRate(kFrameRate);
    Host().MakePersistent();
}

Task<> ResourcesInitialize::Boot() {
    using namespace AssetsLobbyCoreApp;
    // The patch steps start their routines on this runner, so it is given its component before the
    // operation begins.
    LobbyTaskRunner::Instance().Behaviour = this;
    AssetPackageManager::Initialize(true);
    // Created before the operation starts, so that it is present when the first step message is
    // sent.
    Instantiate(Resources::Load<SceneObject>("PatchWindow"));

    const auto patch = std::make_shared<PatchOperation>(packageName, PatchOperation::kBuiltinBuildPipeline, PlayMode,
                                                        AssetsLobbyDefines::KavriUrl::AssetPackageAddress(), "", "");
    AssetPackageManager::StartOperation(patch);
    co_await patch;
    if (!patch->Succeeded()) co_return;
    AssetPackageManager::SetDefaultPackage(packageName, false);
    SceneEventDefine::ResourcesInitializedEvent::SendEventMessage();
}

}  // namespace KavriFramework
