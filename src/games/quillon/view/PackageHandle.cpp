/*
 * Loads a package's description by name and hands its text to `UiPackage::Add`, together with
 * `LoadResourceAsync`, through which the toolkit later asks for textures and sounds. Handles are
 * shared through a registry, and each call to `GetOrCreate` adds a reference. The first load moves
 * `State` on from `None`, and both ways of loading end in `OnDescriptionLoaded`. Requests for
 * resources stay in `resources` until `Dispose` releases them.
 */
#include "games/quillon/view/PackageHandle.h"

#include <map>

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Texture.h"
#include "platform/packages/Packages.h"

namespace UISupport {
namespace {

PerModule<std::map<std::string, std::shared_ptr<PackageHandle>>> registry;

}  // namespace

std::shared_ptr<PackageHandle> PackageHandle::GetOrCreate(const std::string& name) {
    // A new name gets an empty entry here, which the reference lets the next line fill in place.
    std::shared_ptr<PackageHandle>& handle = (*registry)[name];
    if (!handle) handle = std::make_shared<PackageHandle>(name);
    handle->Retain();
    return handle;
}

void PackageHandle::ClearRegistry() {
    registry->clear();
}

std::string PackageHandle::GetPackagePath(std::string_view packageName) {
    return fmt::format("{}{}", packageName, UiPackage::kDescriptionSuffix);
}

std::string PackageHandle::GetPackageDataPath(std::string_view packageName, std::string_view name) {
    return fmt::format("{}_{}", packageName, name);
}

void PackageHandle::Dispose() {
    if (std::exchange(disposed, true)) return;
    if (const auto pending = std::exchange(pendingDescription, nullptr)) pending->Release();
    for (const auto& resource : std::exchange(resources, {})) resource->Release();
    awaited.clear();
    // `UiPackage::Remove` runs only if a package was added.
    if (std::exchange(Package, nullptr)) UiPackage::Remove(Name);
}

void PackageHandle::LoadPackageData() {
    if (State == LoadState::None) {
        State = LoadState::LoadData;
        pendingDescription = Packages::LoadAssetSync<TextAsset>(GetPackagePath(Name));
    } else if (const auto pending = pendingDescription) {
        // The local copy keeps the request alive while completion empties the member. The call
        // below then finds nothing pending and returns, as it also does when loading ended
        // earlier.
        pending->WaitForCompletion();
    }
    OnDescriptionLoaded();
}

void PackageHandle::LoadPackageDataAsync() {
    if (State != LoadState::None) return;
    State = LoadState::LoadData;
    // Stored before `WhenDone`, so that a callback that runs at once finds the request.
    const auto request = pendingDescription = Packages::LoadAssetAsync<TextAsset>(GetPackagePath(Name));
    request->WhenDone({this, &PackageHandle::OnDescriptionLoaded});
}

void PackageHandle::OnDescriptionLoaded() {
    const auto request = std::exchange(pendingDescription, nullptr);
    if (!request) return;
    if (const Ref<TextAsset> description = request->Asset<TextAsset>()) {
        // The text must be read before the request is released below. Without a description
        // `Package` stays empty, and `Finish` gets false.
        Guard("PackageHandle.LoadPackageData()",
              [&] { Package = UiPackage::Add(description->Text(), {this, &PackageHandle::LoadResourceAsync}); });
    }
    Finish(static_cast<bool>(Package));
    request->Release();
}

void PackageHandle::EnterSyncResourceLoading() {
    ++syncLoads;
    // Iterates over a copy, because a load that fails erases itself from `resources`.
    for (const auto& resource : std::vector(resources)) {
        if (resource->IsValid()) resource->WaitForCompletion();
    }
}

void PackageHandle::ExitSyncResLoading() {
    // Waiting only here lets the pool decode them side by side.
    for (const auto& request : std::exchange(awaited, {})) request->WaitForCompletion();
    // A count lets the pairs nest: after two entries and one exit it is 1, and textures are still
    // gathered.
    --syncLoads;
}

void PackageHandle::LoadResourceAsync(const std::shared_ptr<UiResource>& item) {
    if (isAlphaTexture(item->name)) return;
    const bool isTexture = item->kind == UiResource::Kind::Texture;
    const auto request = Packages::LoadAssetAsync(GetPackageDataPath(Name, item->name),
                                                  isTexture ? AssetType::Of<Texture>() : AssetType::Of<AudioClip>());
    resources.push_back(request);
    if (syncLoads > 0 && isTexture) awaited.push_back(request);

    // The callback holds the request weakly, since a strong pointer would make the request own
    // itself. A failed request is released and erased at once, so `Dispose` doesn't release it
    // again.
    request->WhenDone({this, [this, item, weak = std::weak_ptr(request)] {
                           const auto done = weak.lock();
                           if (!done) return;
                           if (done->Succeeded()) return item->SetAsset(done->AssetObject());
                           done->Release();
                           std::erase(resources, done);
                       }});
}

}  // namespace UISupport
