#pragma once

#include <memory>
#include <string>

#include "platform/packages/AssetPlayMode.h"
#include "platform/packages/Bundle.h"

namespace Kiln {

/// Tells where a package's file is on the content host. Tries alternate between the two addresses.
class RemoteServices {
public:
    virtual ~RemoteServices() = default;
    virtual std::string GetRemoteMainUrl(const std::string& fileName) const = 0;
    virtual std::string GetRemoteFallbackUrl(const std::string& fileName) const = 0;
};

struct PackageSettings {
    AssetPlayMode playMode = AssetPlayMode::EditorSimulate;
    /// `EditorSimulate`: from `Packages::SimulateBuild`.
    Path simulateManifestPath;
    /// `Host`: the cache goes into "packages/<name>" under it, and nothing else there is touched.
    Path sandboxRootDirectory;
    std::shared_ptr<const DecryptionServices> decryptionServices;
    /// `Host` and `Web`.
    std::shared_ptr<const RemoteServices> remoteServices;
};

}  // namespace Kiln
