/*
 * Serves assets out of a store's bundles and, where there is a content host, starts a download for
 * the bundles that a load still lacks, which it aborts when it is destroyed.
 */
#include "platform/packages/BundleLibrary.h"

#include "platform/packages/BundleStore.h"

namespace Kiln {

BundleLibrary::BundleLibrary(std::shared_ptr<const PackageManifest> manifest, std::shared_ptr<BundleStore> store)
    : AssetLibrary(AssetIndex(manifest->assets)), manifest(std::move(manifest)), store(std::move(store)) {}

BundleLibrary::~BundleLibrary() {
    for (const auto& download : std::exchange(downloads, {})) download->Abort();
}

AssetLibrary::Reader BundleLibrary::ReaderOf(const AssetInfo& info) {
    // Captures the store and a copy of the bundle's entry instead of `this`, so the reader does
    // not depend on the library's lifetime.
    return [store = store, bundle = *manifest->FindBundle(info.bundle), file = info.file] {
        return store->Open(bundle)->Read(file);
    };
}

std::shared_ptr<Operation> BundleLibrary::Fetch(const std::vector<const AssetInfo*>& assets) {
    if (!store->HasRemote()) return nullptr;
    std::set<std::string> seen;
    std::vector<BundleInfo> missing;
    for (const AssetInfo* asset : assets) {
        // Assets that share a bundle ask for it once: ten assets in two bundles lead to at most
        // two downloads.
        if (asset->file.empty() || !seen.insert(asset->bundle).second) continue;
        const BundleInfo& bundle = *manifest->FindBundle(asset->bundle);
        if (!store->Locate(bundle)) missing.push_back(bundle);
    }
    if (missing.empty()) return nullptr;

    std::erase_if(downloads, [](const auto& download) { return download->IsDone(); });
    downloads.push_back(std::make_shared<PackageDownloader>(store, std::move(missing), DownloadLimits(), nullptr));
    downloads.back()->BeginDownload();
    return downloads.back();
}

}  // namespace Kiln
