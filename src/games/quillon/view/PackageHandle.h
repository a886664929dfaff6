#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/quillon/view/LoadHandle.h"
#include "platform/toolkit/UiPackage.h"

namespace Kiln {
class AssetRequest;
}

namespace UISupport {

/// Loads one UI package, and then its textures and sounds as the toolkit asks for them, from the game's content
/// package. One for each name; it stays until the registry is cleared.
class PackageHandle final : public LoadHandle<PackageHandle> {
public:
    /// Adds a reference.
    static std::shared_ptr<PackageHandle> GetOrCreate(const std::string& name);

    /// Drops the entries without disposing them.
    static void ClearRegistry();

    static std::string GetPackagePath(std::string_view packageName);
    static std::string GetPackageDataPath(std::string_view packageName, std::string_view name);
    static bool isAlphaTexture(std::string_view name) { return name.ends_with("!a"); }

    explicit PackageHandle(std::string name) : Name(std::move(name)) {}

    void Retain() { ++references; }
    void Release() { --references; }
    bool IsVaild() const { return references > 0 && !disposed; }
    void Dispose();

    /// Also finishes an asynchronous load that is under way.
    void LoadPackageData();
    void LoadPackageDataAsync();

    /// Textures asked for between these two have arrived when the second returns. Entering first finishes the loads
    /// that are under way.
    void EnterSyncResourceLoading();
    void ExitSyncResLoading();

    void LoadResourceAsync(const std::shared_ptr<UiResource>& item);

    const std::string Name;
    Ref<UiPackage> Package;

private:
    void OnDescriptionLoaded();

    std::shared_ptr<AssetRequest> pendingDescription;
    std::vector<std::shared_ptr<AssetRequest>> resources;
    std::vector<std::shared_ptr<AssetRequest>> awaited;
    int syncLoads = 0;
    int references = 0;
    bool disposed = false;
};

}  // namespace UISupport
