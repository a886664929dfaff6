#include "lobby/patch/PatchOperation.h"

#include <fmt/format.h>

#include "framework/messaging/MessageCenter.h"
#include "lobby/canvases/GameCloseCanvas.h"
#include "lobby/launch/GameManager.h"
#include "lobby/launch/ReportedLog.h"
#include "lobby/patch/LoadingEvents.h"
#include "lobby/patch/PatchSteps.h"

namespace AssetsLobbyCoreApp {

template <class Request, class Step>
void PatchOperation::EnterOn() {
    _eventGroup.AddListener<Request>([this](const Request&) { _machine.ChangeState<Step>(); });
}

PatchOperation::PatchOperation(const std::string& packageName, const std::string& buildPipeline, AssetPlayMode playMode,
                               const std::string& hostServerUrl, const std::string& assetsVersion,
                               const std::string& sandboxRootDirectory) {
    using namespace UserEventDefine;
    EnterOn<UserTryInitialize, FsmInitializePackage>();
    EnterOn<UserBeginDownloadWebFiles, FsmDownloadPackageFiles>();
    EnterOn<UserTryUpdatePackageVersion, FsmUpdatePackageVersion>();
    EnterOn<UserTryUpdatePatchManifest, FsmUpdatePackageManifest>();
    EnterOn<UserTryDownloadWebFiles, FsmCreatePackageDownloader>();

    _machine.AddNode<FsmInitializePackage>();
    _machine.AddNode<FsmUpdatePackageVersion>();
    _machine.AddNode<FsmUpdatePackageManifest>();
    _machine.AddNode<FsmCreatePackageDownloader>();
    _machine.AddNode<FsmDownloadPackageFiles>();
    _machine.AddNode<FsmDownloadPackageOver>();
    _machine.AddNode<FsmClearPackageCache>();
    _machine.AddNode<FsmUpdaterDone>();

    _machine.SetBlackboardValue(PatchKey::PackageName, packageName);
    _machine.SetBlackboardValue(PatchKey::PlayMode, playMode);
    _machine.SetBlackboardValue(PatchKey::BuildPipeline, buildPipeline);
    _machine.SetBlackboardValue(PatchKey::HostServerUrl, hostServerUrl);
    _machine.SetBlackboardValue(PatchKey::AssetsVersion, assetsVersion);
    const Ref<LobbyAppManager> lobby = LobbyAppManager::Instance();
    _machine.SetBlackboardValue(PatchKey::SandboxRootDirectory, sandboxRootDirectory.empty() && lobby
                                                                    ? lobby->GetGameFilesPath()
                                                                    : sandboxRootDirectory);

    if (const auto messages = MessageCenter::Instance()) {
        messages->AddListener(GameManager::MESSAGE_EXIT_GAME, {this, &PatchOperation::ExitGame});
    }
}

void PatchOperation::OnStart() {
    _machine.ChangeState<FsmInitializePackage>();
}

void PatchOperation::OnUpdate() {
    if (_machine.CurrentNode() != _runNodeBefore) {
        _runNodeBefore = _machine.CurrentNode();
        LogAndReport(fmt::format("PatchOperation {} {} {}",
                                 _machine.GetBlackboardValue<std::string>(PatchKey::PackageName), _runNodeBefore,
                                 _machine.GetBlackboardValue<std::string>(PatchKey::PackageVersion)));
    }
    _machine.Update();
    if (!_machine.IsIn<FsmUpdaterDone>()) return;
    StopListening();
    Succeed();
}

void PatchOperation::OnAbort() {
    StopListening();
    LogAndReport("PatchOperation aborted");
}

void PatchOperation::StopListening() {
    _eventGroup.RemoveAllListeners();
    if (const auto messages = ITreeNodeExtend::FindNode<MessageCenter>()) {
        messages->RemoveListener(GameManager::MESSAGE_EXIT_GAME, {this, &PatchOperation::ExitGame});
    }
}

void PatchOperation::ExitGame(const Message& /*message*/) {
    GameCloseCanvas::CoverAndReturn();
}

}  // namespace AssetsLobbyCoreApp
