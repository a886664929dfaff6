#include "framework/resources/AssetPackageManager.h"

#include "framework/resources/ResManager.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/packages/Packages.h"

namespace KavriFramework {
namespace {

PerModule<Ref<ContentPackage>> currentPackage;

}  // namespace

bool AssetPackageManager::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::AssetPackageManager;
    return TreeNodeMono::Init(parameter);
}

bool AssetPackageManager::Dispose(bool isForceClearAll) {
    Destroy();
    return TreeNodeMono::Dispose(isForceClearAll);
}

bool AssetPackageManager::Initialized() {
    return Packages::IsInitialized();
}

void AssetPackageManager::Initialize(bool isVerifyWebCertificate) {
    if (!isVerifyWebCertificate) Log::Warning("Certificate validation cannot be switched off");
    Packages::Initialize();
}

void AssetPackageManager::Destroy() {
    if (CurrentPackage()) Packages::DestroyPackage(std::string(CurrentPackage()->Name()));
    Packages::Destroy();
}

void AssetPackageManager::StartOperation(std::shared_ptr<GameOperation> operation) {
    Packages::StartOperation(std::move(operation));
}

Ref<ContentPackage> AssetPackageManager::CurrentPackage() {
    return *currentPackage;
}

void AssetPackageManager::SetDefaultPackage(const std::string& packageName, bool isAutoChangeResManagerLoadType) {
    *currentPackage = Packages::GetPackage(packageName);
    Packages::SetDefaultPackage(CurrentPackage());
    if (isAutoChangeResManagerLoadType) GetResManager()->SetDefaultLoadMode(EnumResLoadType::AssetPackage);
}

Ref<Object> AssetPackageManager::LoadAssetSync(const std::string& path, AssetType type) {
    return CurrentPackage() ? CurrentPackage()->LoadAssetSync(path, type)->AssetObject() : nullptr;
}

std::shared_ptr<AssetRequest> AssetPackageManager::LoadAssetAsync(const std::string& path,
                                                                  const Delegate<void(Ref<Object>)>& loadCompleted) {
    auto request =
        CurrentPackage() ? CurrentPackage()->LoadAssetAsync(path) : AssetRequest::Failed("There is no current package");
    request->WhenDone([loadCompleted, done = request.get()] { loadCompleted(done->AssetObject()); });
    return request;
}

}  // namespace KavriFramework
