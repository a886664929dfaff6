#pragma once

#include "games/quillon/view/PackageHandle.h"
#include "games/quillon/view/UIManifest.h"
#include "platform/base/Completion.h"

namespace UISupport {

/// Makes one UI object, after loading its package and those that this depends on. Dropping the handle leaves the
/// object alone; `Release` disposes it.
class GObjectHandle final : public LoadHandle<GObjectHandle> {
public:
    GObjectHandle(const UIManifest& manifest, std::string package, std::string component);

    /// At level 0 all textures arrive later; 1 waits for those of its own package, and 2 for all. Only the first load
    /// of either kind counts.
    void LoadGObject(int level);
    void LoadGObjectAsync();

    /// For `co_await`. A routine that waits ends if the handle is released first.
    Completion<> ToTask();

    void Release();
    std::shared_ptr<PackageHandle> MainHandle() const { return PackageHandles.empty() ? nullptr : PackageHandles[0]; }

    const std::string Package;
    const std::string Component;
    Ref<UiObject> GObject;  ///< Empty when the load has failed.
    std::vector<std::shared_ptr<PackageHandle>> PackageHandles;

private:
    void OnPackageDataLoadComplete(PackageHandle& package);
    void Conclude(const Ref<UiObject>& object);

    size_t packagesReported = 0;
    std::optional<Completion<>> source;
};

}  // namespace UISupport
