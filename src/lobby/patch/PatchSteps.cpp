/*
 * Runs a content patch as a chain of coroutines, each started when its state is entered and each
 * handing over with `ChangeState` as its last act. Results travel on the machine's blackboard: the
 * version step leaves `PackageVersion` for the manifest step, and the downloader step leaves
 * `Downloader` for the download step. The chain halts, with the current state kept, when an
 * operation fails or when there are files to fetch. With nothing to fetch it goes straight to the
 * final state, past both the download and the cache clearing.
 */
#include "lobby/patch/PatchSteps.h"

#include "framework/extensions/DebugManager.h"
#include "lobby/canvases/CenterInfoMsgCanvas.h"
#include "lobby/config/ELanguageKey.h"
#include "lobby/patch/BundleStream.h"
#include "lobby/patch/LoadingEvents.h"
#include "lobby/patch/LobbyTaskRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/base/Strings.h"
#include "platform/packages/Packages.h"

namespace AssetsLobbyCoreApp {
namespace {

using namespace PatchEventDefine;

constexpr Seconds kStepPause = 0.15;
constexpr Seconds kTimeout = 60;
constexpr DownloadLimits kDownloadLimits{.parallelCount = 10, .retries = 3, .timeout = kTimeout};

// Both slashes are part of the result, so callers add none around it. Platforms other than Android
// and iOS share the Windows folder.
const char* PlatformFolder() {
    switch (Runtime::Options().platform) {
        case PlatformKind::Android: return "/Android/";
        case PlatformKind::Ios: return "/iOS/";
        default: return "/StandaloneWindows64/";
    }
}

// `Failure` is the message type that belongs to the calling step. Callers return right after this
// without changing state, which is what leaves the step current.
template <class Failure>
void ReportFailure(const Operation& operation) {
    Log::Warning(operation.Error());
    Failure::SendEventMessage();
}

}  // namespace

class FsmInitializePackage::RemoteServices final : public Kiln::RemoteServices {
public:
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
        : defaultHost(std::move(defaultHostServer)), fallbackHost(std::move(fallbackHostServer)) {}

    std::string GetRemoteMainUrl(const std::string& fileName) const override { return defaultHost + "/" + fileName; }
    std::string GetRemoteFallbackUrl(const std::string& fileName) const override {
        return fallbackHost + "/" + fileName;
    }

private:
    std::string defaultHost;
    std::string fallbackHost;
};

// The handle is kept so that leaving or destroying the step stops work still under way. A `Work`
// should do nothing after `ChangeState`, because leaving the step stops that same routine.
void PatchStep::OnEnter() {
    running = LobbyTaskRunner::Instance().StartRoutine(Work());
}

// Steps find the package by name and share no pointer; the first one to ask creates it.
Ref<ContentPackage> PatchStep::Package() const {
    const std::string name = Setting(PatchKey::PackageName);
    const Ref<ContentPackage> known = Packages::TryGetPackage(name);
    return known ? known : Packages::CreatePackage(name);
}

// Host `H`, package `P` and version `7` on Android give `H/Android/P/7`. An empty version is
// logged but does not stop the caller.
std::string FsmInitializePackage::GetFullHostServerURL(const std::string& hostServerUrl, const std::string& packageName,
                                                       const std::string& assetsVersion) {
    if (assetsVersion.empty()) DebugManager::LogError("包:" + Strings::Excerpt(packageName) + " 版本号错误:");
    return hostServerUrl + PlatformFolder() + packageName + "/" + assetsVersion;
}

PackageSettings FsmInitializePackage::MakeSettings() const {
    const std::string name = Setting(PatchKey::PackageName);
    const std::string remote =
        GetFullHostServerURL(Setting(PatchKey::HostServerUrl), name, Setting(PatchKey::AssetsVersion));
    DebugManager::LogOrgange("HostServerURL:" + Strings::Excerpt(remote));

    PackageSettings settings{.playMode = machine->GetBlackboardValue<AssetPlayMode>(PatchKey::PlayMode)};
    // Simulation needs only a manifest path, so it returns before decryption, remote or sandbox
    // settings are filled in.
    if (settings.playMode == AssetPlayMode::EditorSimulate) {
        settings.simulateManifestPath = Packages::SimulateBuild(name);
        return settings;
    }
    settings.decryptionServices = std::make_shared<FileStreamDecryption>();
    // Offline mode gets no remote services, and only host mode gets the sandbox folder. The same
    // address serves as main and fallback host.
    if (settings.playMode != AssetPlayMode::Offline)
        settings.remoteServices = std::make_shared<RemoteServices>(remote, remote);
    if (settings.playMode == AssetPlayMode::Host)
        settings.sandboxRootDirectory = Setting(PatchKey::SandboxRootDirectory);
    return settings;
}

Task<> FsmInitializePackage::Work() {
    PatchStatesChange::SendEventMessage("初始化资源包！", ELanguageKey::初始化资源包);
    PackageSettings settings = MakeSettings();
    // Checked before `Package()` is called, so a simulated build without a manifest creates no
    // package.
    if (settings.playMode == AssetPlayMode::EditorSimulate && settings.simulateManifestPath.empty()) {
        const std::string problem = "没有找到对应的游戏源代码及资源包";
        DebugManager::LogError(problem);
        CenterInfoMsgCanvas::Open(problem);
        co_return InitializeFailed::SendEventMessage();
    }

    const auto operation = Package()->InitializeAsync(std::move(settings));
    co_await operation;
    if (!operation->Succeeded()) co_return ReportFailure<InitializeFailed>(*operation);
    DebugManager::Log("Init resource package version : " + operation->PackageVersion());
    machine->ChangeState<FsmUpdatePackageVersion>();
}

Task<> FsmUpdatePackageVersion::Work() {
    PatchStatesChange::SendEventMessage("获取最新的资源版本 !", ELanguageKey::获取最新的资源版本);
    co_await WaitRealtime(kStepPause);
    const auto operation = Package()->UpdatePackageVersionAsync(true, kTimeout);
    co_await operation;
    if (!operation->Succeeded()) co_return ReportFailure<PackageVersionUpdateFailed>(*operation);
    // Must be stored before the state changes, since the manifest step asks for exactly this
    // version.
    machine->SetBlackboardValue(PatchKey::PackageVersion, operation->PackageVersion());
    machine->ChangeState<FsmUpdatePackageManifest>();
}

Task<> FsmUpdatePackageManifest::Work() {
    PatchStatesChange::SendEventMessage("更新资源清单！", ELanguageKey::更新资源清单);
    co_await WaitRealtime(kStepPause);
    const auto operation = Package()->UpdatePackageManifestAsync(Setting(PatchKey::PackageVersion), true, kTimeout);
    co_await operation;
    if (!operation->Succeeded()) co_return ReportFailure<PatchManifestUpdateFailed>(*operation);
    machine->ChangeState<FsmCreatePackageDownloader>();
}

Task<> FsmCreatePackageDownloader::Work() {
    co_await WaitRealtime(kStepPause);
    const auto downloader = Package()->CreateResourceDownloader(kDownloadLimits);
    machine->SetBlackboardValue(PatchKey::Downloader, downloader);
    // With files to fetch, the step announces their count and size and stays current; nothing in
    // this chain enters the download by itself.
    if (downloader->TotalDownloadCount() > 0) {
        FoundUpdateFiles::SendEventMessage(downloader->TotalDownloadCount(), downloader->TotalDownloadBytes());
    } else {
        DebugManager::Log("Not found any download files !");
        machine->ChangeState<FsmUpdaterDone>();
    }
}

Task<> FsmDownloadPackageFiles::Work() {
    PatchStatesChange::SendEventMessage("开始下载补丁文件！", ELanguageKey::开始下载补丁文件);
    const auto downloader = machine->GetBlackboardValue<std::shared_ptr<PackageDownloader>>(PatchKey::Downloader);
    // An empty pointer means the steps ran out of order, not that the network failed, so it throws
    // instead of sending a failure message.
    if (!downloader) throw std::logic_error("the download was begun before its downloader was made");
    // Both callbacks are set before the download begins, so that early progress or errors are not
    // lost.
    downloader->onProgress = &DownloadProgressUpdate::SendEventMessage;
    downloader->onError = &WebFileDownloadFailed::SendEventMessage;
    downloader->BeginDownload();
    co_await downloader;
    // A failure is left to `onError`; here the step merely does not advance.
    if (downloader->Succeeded()) machine->ChangeState<FsmDownloadPackageOver>();
}

Task<> FsmDownloadPackageOver::Work() {
    co_return machine->ChangeState<FsmClearPackageCache>();
}

Task<> FsmClearPackageCache::Work() {
    PatchStatesChange::SendEventMessage("清理未使用的缓存文件！", ELanguageKey::清理缓存);
    // The outcome is not looked at, so the patch completes whether or not the cache could be
    // cleared.
    co_await Package()->ClearUnusedCacheFilesAsync();
    machine->ChangeState<FsmUpdaterDone>();
}

}  // namespace AssetsLobbyCoreApp
