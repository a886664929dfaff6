#pragma once

#include <memory>

#include "framework/tree/TreeNodeMono.h"
#include "platform/engine/assets/AssetType.h"

namespace Kiln {
class AssetRequest;
class ContentPackage;
class GameOperation;
}  // namespace Kiln

namespace KavriFramework {

/// Starts and stops the package system (platform/packages/Packages.h) and loads from the current package. Every
/// dispose, forced or not, shuts the system down. Main thread only.
class AssetPackageManager : public TreeNodeMono {
public:
    static Ref<AssetPackageManager> Instance() { return RootManager<AssetPackageManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;

    static bool Initialized();
    /// Certificates are validated whatever the flag says.
    static void Initialize(bool isVerifyWebCertificate);
    static void Destroy();
    static void StartOperation(std::shared_ptr<GameOperation> operation);

    /// Empty before `SetDefaultPackage`, and dead after `Destroy`.
    static Ref<ContentPackage> CurrentPackage();
    /// With the flag, `ResManager` loads from the package by default from now on.
    static void SetDefaultPackage(const std::string& packageName, bool isAutoChangeResManagerLoadType);

    /// Without a current package these give nothing.
    static Ref<Object> LoadAssetSync(const std::string& path, AssetType type = {});
    static std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& path,
                                                        const Delegate<void(Ref<Object>)>& loadCompleted = {});
};

}  // namespace KavriFramework
