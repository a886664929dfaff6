#pragma once

#include <memory>
#include <optional>

#include "platform/base/Scope.h"
#include "platform/engine/assets/AssetLibrary.h"
#include "platform/packages/PackageDownloader.h"
#include "platform/packages/PackageSettings.h"

namespace Kiln {

/// One step of bringing a package up to date. It never ends inside the call that starts it.
class PackageOperation final : public Operation {
public:
    /// After success: the version that was found. Empty for a package that has none installed yet.
    const std::string& PackageVersion() const { return version; }

private:
    friend class ContentPackage;
    std::string version;
};

/// A named set of assets with versions. Made and owned by `Packages`; once it is destroyed nothing that it started
/// calls back, and routines that wait for it end. Main thread only.
///
/// In order: `InitializeAsync`, `UpdatePackageVersionAsync`, `UpdatePackageManifestAsync`, `CreateResourceDownloader`,
/// `ClearUnusedCacheFilesAsync`. Any step may be repeated after a failure.
class ContentPackage final : public Owner {
public:
    explicit ContentPackage(std::string name);
    ~ContentPackage() override;

    const std::string& Name() const { return name; }

    /// Of the manifest in use; empty without one.
    std::string GetPackageVersion() const;

    /// Takes up the version that is installed, or else the shipped one, if there is any.
    std::shared_ptr<PackageOperation> InitializeAsync(PackageSettings settings);

    /// Asks the content host for its version; `appendTimeTicks` keeps caches on the way from answering.
    std::shared_ptr<PackageOperation> UpdatePackageVersionAsync(bool appendTimeTicks = true, Seconds timeout = 60);

    /// Puts that version's manifest to use. With `saveVersion` it becomes the installed one as soon as all its bundles
    /// are stored, so that the next start always finds a whole version.
    std::shared_ptr<PackageOperation> UpdatePackageManifestAsync(std::string version, bool saveVersion = true,
                                                                 Seconds timeout = 60);

    /// For all that is neither shipped nor cached.
    std::shared_ptr<PackageDownloader> CreateResourceDownloader(DownloadLimits limits = {});

    /// Removes the cached bundles that neither the manifest in use nor the installed one names.
    std::shared_ptr<PackageOperation> ClearUnusedCacheFilesAsync();

    std::optional<AssetInfo> GetAssetInfo(std::string_view address) const;
    std::vector<AssetInfo> GetAssetInfos(std::string_view tag) const;

    /// A bundle that is missing is downloaded first, for which the synchronous form blocks.
    std::shared_ptr<AssetRequest> LoadAssetSync(std::string address, AssetType type = {});
    std::shared_ptr<AssetRequest> LoadAssetAsync(std::string address, AssetType type = {});
    template <class T>
    std::shared_ptr<AssetRequest> LoadAssetSync(std::string address) {
        return LoadAssetSync(std::move(address), AssetType::Of<T>());
    }
    template <class T>
    std::shared_ptr<AssetRequest> LoadAssetAsync(std::string address) {
        return LoadAssetAsync(std::move(address), AssetType::Of<T>());
    }

    /// Replaces the current scene at the frame's end. False, after an error line, when it cannot be loaded.
    bool LoadSceneSync(const std::string& sceneName);
    std::shared_ptr<SceneRequest> LoadSceneAsync(const std::string& sceneName, bool allowActivation = true);

    /// Frees the open bundles, which reopen on demand. What was loaded from them lives on unless `destroyObjects`.
    void UnloadBundles(bool destroyObjects);

private:
    using Manifest = std::shared_ptr<const PackageManifest>;

    std::shared_ptr<PackageOperation> Start(Task<std::string> step);
    static Task<> Run(std::shared_ptr<PackageOperation> operation, Task<std::string> step);
    Task<std::string> Initialize(PackageSettings settings);
    Task<std::string> UpdateVersion(bool appendTimeTicks, Seconds timeout);
    Task<std::string> UpdateManifest(std::string version, bool saveVersion, Seconds timeout);
    Task<std::string> ClearUnusedFiles();
    Task<std::string> FetchText(std::string fileName, std::string query, Seconds timeout);
    bool UsesContentHost() const;
    void Use(Manifest chosen);

    std::string name;
    std::optional<AssetPlayMode> playMode;
    std::shared_ptr<BundleStore> store;
    Manifest manifest;
    bool installWhenWhole = false;
    std::unique_ptr<AssetLibrary> library;
    std::vector<std::shared_ptr<PackageOperation>> operations;
    std::vector<std::shared_ptr<PackageDownloader>> downloaders;
    int failedFetches = 0;
    Scope scope;
};

}  // namespace Kiln
