/*
 * Binds a manifest to the store that holds its bundles: the base class asks for a reader or a
 * fetch, and the two overrides answer from that pair.
 */
#pragma once

#include "platform/engine/assets/AssetLibrary.h"
#include "platform/packages/PackageDownloader.h"

namespace Kiln {

/// The assets of one manifest, read from its bundles.
class BundleLibrary final : public AssetLibrary {
public:
    BundleLibrary(std::shared_ptr<const PackageManifest> manifest, std::shared_ptr<BundleStore> store);
    ~BundleLibrary() override;

private:
    Reader ReaderOf(const AssetInfo& info) override;
    std::shared_ptr<Operation> Fetch(const std::vector<const AssetInfo*>& assets) override;

    std::shared_ptr<const PackageManifest> manifest;
    std::shared_ptr<BundleStore> store;
    // Kept so that the destructor can abort them.
    std::vector<std::shared_ptr<PackageDownloader>> downloads;
};

}  // namespace Kiln
