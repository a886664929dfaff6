/*
 * Takes a package from initialisation through version check, manifest update and download, and
 * answers asset and scene loads from the library that matches its state. Each step that returns an
 * operation runs as a coroutine, and an exception thrown in it becomes that operation's failure.
 * Initialising picks the store and the local manifest; the update and clean-up steps fail until it
 * has succeeded once. An update replaces the manifest and its library together, and
 * `installWhenWhole` carries the wish to save the version over to the downloaders created
 * afterwards.
 */
#include "platform/packages/ContentPackage.h"

#include "platform/base/Strings.h"
#include "platform/base/Threads.h"
#include "platform/net/HttpTransfer.h"
#include "platform/packages/BundleLibrary.h"
#include "platform/packages/BundleStore.h"
#include "platform/packages/PoolWork.h"

namespace Kiln {
namespace {

constexpr const char* kSimulatedVersion = "Simulate";

void Require(bool condition, const std::string& failure) {
    if (!condition) throw std::runtime_error(failure);
}

template <class T>
void DropFinished(std::vector<std::shared_ptr<T>>& operations) {
    std::erase_if(operations, [](const auto& operation) { return operation->IsDone(); });
}

/// Stands in until there is a manifest, so that every load simply finds nothing.
std::unique_ptr<AssetLibrary> EmptyLibrary() {
    return std::make_unique<FolderLibrary>(Path(), AssetIndex());
}

}  // namespace

ContentPackage::ContentPackage(std::string name) : name(std::move(name)), library(EmptyLibrary()) {}

ContentPackage::~ContentPackage() {
    EndLife();
    // The routines end before their operations are abandoned, so that none can still complete one
    // of them.
    scope.End();
    for (const auto& downloader : downloaders) downloader->Abort();
    for (const auto& operation : operations) {
        if (!operation->IsDone()) operation->Abandon("The package was destroyed");
    }
}

std::string ContentPackage::GetPackageVersion() const {
    return playMode == AssetPlayMode::EditorSimulate ? kSimulatedVersion : manifest ? manifest->version : "";
}

bool ContentPackage::UsesContentHost() const {
    // The mode is set at the very end of `Initialize`, so this also refuses while the first
    // initialisation runs or after it has failed.
    Require(playMode.has_value(), name + " has not been initialised");
    return store && store->HasRemote();
}

std::shared_ptr<PackageOperation> ContentPackage::Start(Task<std::string> step) {
    DropFinished(operations);
    auto operation = operations.emplace_back(std::make_shared<PackageOperation>());
    scope.StartRoutine(Run(operation, std::move(step)));
    return operation;
}

Task<> ContentPackage::Run(std::shared_ptr<PackageOperation> operation, Task<std::string> step) {
    // Waiting for a posted call first keeps the operation from ending before `Start` has returned
    // it, even when the step has nothing to wait for.
    const Completion<> later;
    MainThread::Post([later] { later.Set(); });
    co_await later;
    std::optional<std::string> failure;
    try {
        operation->version = co_await step;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    operation->SetProgress(1);
    failure ? operation->Fail(*failure) : operation->Succeed();
}

std::shared_ptr<PackageOperation> ContentPackage::InitializeAsync(PackageSettings settings) {
    return Start(Initialize(std::move(settings)));
}

std::shared_ptr<PackageOperation> ContentPackage::UpdatePackageVersionAsync(bool appendTimeTicks, Seconds timeout) {
    return Start(UpdateVersion(appendTimeTicks, timeout));
}

std::shared_ptr<PackageOperation> ContentPackage::UpdatePackageManifestAsync(std::string version, bool saveVersion,
                                                                             Seconds timeout) {
    return Start(UpdateManifest(std::move(version), saveVersion, timeout));
}

std::shared_ptr<PackageOperation> ContentPackage::ClearUnusedCacheFilesAsync() {
    return Start(ClearUnusedFiles());
}

Task<std::string> ContentPackage::Initialize(PackageSettings settings) {
    const AssetPlayMode mode = settings.playMode;
    Require(PackageManifest::IsPlainName(name), "\"" + name + "\" is no valid package name");
    if (mode == AssetPlayMode::EditorSimulate) {
        const Path& index = settings.simulateManifestPath;
        library = std::make_unique<FolderLibrary>(index.parent_path(), AssetIndex::Parse(Files::Read(index)));
        store = nullptr;
        manifest = nullptr;
    } else {
        // Without remote services `HasRemote` is false, which keeps an offline package from the
        // network even if the caller supplied them.
        if (mode == AssetPlayMode::Offline) settings.remoteServices = nullptr;
        Require(mode == AssetPlayMode::Offline || settings.remoteServices, name + " needs remote services");
        Require(mode != AssetPlayMode::Host || !settings.sandboxRootDirectory.empty(),
                name + " needs a sandbox folder");
        // Kept apart from `store` until the local manifest has been read, so that a failure leaves
        // the previous store and manifest in use.
        const auto fresh = std::make_shared<BundleStore>(name, std::move(settings));
        const auto local = std::make_shared<std::optional<PackageManifest>>();
        co_await OnPool([fresh, local] { *local = fresh->ReadLocalManifest(); });
        Require(mode != AssetPlayMode::Offline || *local, name + " is not shipped with the app");
        store = fresh;
        // Shares ownership with `local` but points at the manifest inside the optional, so the
        // manifest is not copied. Outside offline mode there may be none, and the library is then
        // empty.
        Use(*local ? Manifest(local, &**local) : nullptr);
    }
    playMode = mode;
    co_return GetPackageVersion();
}

void ContentPackage::Use(Manifest chosen) {
    manifest = std::move(chosen);
    // Reset here, so a caller that wants the installation must set the flag after this call, as
    // `UpdateManifest` does.
    installWhenWhole = false;
    // `store` must already be the one that goes with the manifest, since the new library keeps it.
    // A bundle library that is replaced aborts its downloads.
    library = manifest ? std::make_unique<BundleLibrary>(manifest, store) : EmptyLibrary();
}

/// After a failure, the next request goes to the other of the two addresses.
Task<std::string> ContentPackage::FetchText(std::string fileName, std::string query, Seconds timeout) {
    // An even count of failures asks the main address and an odd one the fallback. After one
    // failure the fallback is asked, and it stays in use until it fails too.
    HttpTransfer transfer({.url = store->UrlOf(fileName, failedFetches) + query,
                           .timeout = timeout,
                           .maxBodyBytes = PackageManifest::kMaxSize});
    co_await transfer.Done();
    if (!transfer.Result().IsSuccess()) {
        ++failedFetches;
        throw std::runtime_error(fileName + ": " + transfer.Result().error);
    }
    co_return std::move(transfer.Result().body);
}

Task<std::string> ContentPackage::UpdateVersion(bool appendTimeTicks, Seconds timeout) {
    if (!UsesContentHost()) co_return GetPackageVersion();
    const std::string query = appendTimeTicks ? "?" + std::to_string(Clock::WallMs()) : "";
    const std::string version(Strings::Trim(co_await FetchText(name + ".version", query, timeout)));
    // The version becomes part of the file names that `UpdateManifest` requests, so anything but a
    // plain name is refused.
    Require(PackageManifest::IsPlainName(version), "The content host has no valid version of " + name);
    co_return version;
}

Task<std::string> ContentPackage::UpdateManifest(std::string version, bool saveVersion, Seconds timeout) {
    if (!UsesContentHost()) co_return GetPackageVersion();
    Require(PackageManifest::IsPlainName(version), "That is no valid version of " + name);
    // For `base` and `1.4` this asks for `base_1.4.hash` and, unless the manifest in use has that
    // hash, for `base_1.4.json`.
    const std::string stem = name + "_" + version;
    const std::string hash(Strings::Trim(co_await FetchText(stem + ".hash", "", timeout)));
    Manifest wanted = manifest;
    if (!wanted || Sha256::Of(wanted->text) != hash) {
        std::string text = co_await FetchText(stem + ".json", "", timeout);
        Require(Sha256::Of(text) == hash, "The manifest of " + name + " does not match its hash");
        wanted = std::make_shared<const PackageManifest>(PackageManifest::Parse(std::move(text), name));
    }
    // The hash shows only that the two files belong together; the version named inside must agree
    // as well.
    Require(wanted->version == version, "The manifest of " + name + " is that of another version");
    if (saveVersion) {
        co_await OnPool([store = store, wanted] {
            // With nothing to download the version is installed at once; otherwise that is left to
            // a downloader's commit.
            if (store->MissingOf(*wanted).empty()) store->Install(*wanted);
        });
    }
    // The same pointer means that the manifest in use was kept, and its library is kept with it.
    if (wanted != manifest) Use(wanted);
    installWhenWhole = saveVersion;
    co_return version;
}

std::shared_ptr<PackageDownloader> ContentPackage::CreateResourceDownloader(DownloadLimits limits) {
    std::vector<BundleInfo> missing;
    std::function<void()> commit;
    if (manifest && store->HasRemote()) missing = store->MissingOf(*manifest);
    // Holds the manifest of this moment, so a later update does not change what this downloader
    // installs.
    if (manifest && installWhenWhole) commit = [store = store, whole = manifest] { store->Install(*whole); };
    DropFinished(downloaders);
    return downloaders.emplace_back(
        std::make_shared<PackageDownloader>(store, std::move(missing), limits, std::move(commit)));
}

Task<std::string> ContentPackage::ClearUnusedFiles() {
    if (UsesContentHost() && manifest)
        co_await OnPool([store = store, inUse = manifest] { store->RemoveUnused(*inUse); });
    co_return GetPackageVersion();
}

std::optional<AssetInfo> ContentPackage::GetAssetInfo(std::string_view address) const {
    const AssetInfo* info = library->Index().Find(address);
    // A copy, since the pointer leads into a library that the next update may replace.
    return info ? std::optional(*info) : std::nullopt;
}

std::vector<AssetInfo> ContentPackage::GetAssetInfos(std::string_view tag) const {
    return library->Index().WithTag(tag);
}

std::shared_ptr<AssetRequest> ContentPackage::LoadAssetSync(std::string address, AssetType type) {
    return library->LoadSync(std::move(address), type);
}

std::shared_ptr<AssetRequest> ContentPackage::LoadAssetAsync(std::string address, AssetType type) {
    return library->LoadAsync(std::move(address), type);
}

bool ContentPackage::LoadSceneSync(const std::string& sceneName) {
    return library->LoadScene(sceneName);
}

std::shared_ptr<SceneRequest> ContentPackage::LoadSceneAsync(const std::string& sceneName, bool allowActivation) {
    return library->LoadSceneAsync(sceneName, allowActivation);
}

void ContentPackage::UnloadBundles(bool destroyObjects) {
    // There is no store before initialisation or in editor simulation.
    if (store) store->CloseAll();
    if (destroyObjects) library->DestroyLoaded();
}

}  // namespace Kiln
