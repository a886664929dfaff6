#pragma once

#include "platform/packages/ContentPackage.h"

namespace Kiln {

/// Base of an operation of the program's own, which the package system steps each frame until it calls `Succeed` or
/// `Fail`. An exception in a hook fails it.
class GameOperation : public Operation {
protected:
    /// Inside `Packages::StartOperation`.
    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;

    /// The system is shutting down. The operation then counts as failed, and routines that wait for it end.
    virtual void OnAbort() = 0;

private:
    friend class PackageSystem;
};

/// The package system. Main thread only.
namespace Packages {

/// Certificates are always validated. Harmless when it runs already.
void Initialize();
bool IsInitialized();

/// Aborts operations and transfers and destroys every package; nothing calls back afterwards. Loaded assets live on.
/// Harmless when it does not run.
void Destroy();

/// These two throw `std::logic_error` unless the system runs; a second package of one name throws as well.
void StartOperation(std::shared_ptr<GameOperation> operation);
Ref<ContentPackage> CreatePackage(const std::string& name);

/// Empty when there is none; `GetPackage` then also writes an error line.
Ref<ContentPackage> TryGetPackage(const std::string& name);
Ref<ContentPackage> GetPackage(const std::string& name);
void DestroyPackage(const std::string& name);

void SetDefaultPackage(Ref<ContentPackage> package);
Ref<ContentPackage> DefaultPackage();

/// From the default package. Without one the handle has failed.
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

/// `ContentPackage::UnloadBundles` for every package.
void UnloadAllBundles(bool destroyObjects);

/// The index of the package's loose files, for `AssetPlayMode::EditorSimulate`. Empty when it has not been built.
Path SimulateBuild(const std::string& packageName);

}  // namespace Packages
}  // namespace Kiln
