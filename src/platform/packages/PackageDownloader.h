#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Completion.h"
#include "platform/base/Operation.h"
#include "platform/base/Scope.h"
#include "platform/packages/PackageManifest.h"

namespace Kiln {

class BundleStore;
class IncomingBundle;

struct DownloadLimits {
    int parallelCount = 10;
    /// How often a file is tried again after its first failure.
    int retries = 3;
    /// A transfer fails when nothing has arrived for this long. Whatever this is, one that falls silent, or drips, ends
    /// after the window of the floor on the rate (`TransferTime::kFloorWindow`).
    Seconds timeout = 60;
};

/// The time for the whole transfer of a bundle of `bytes`, which shares the slowest link that is served with as many
/// others as run at once: `limits` lets that many, but never more than the `bundles` that are fetched. So a link that
/// moves above the floor on the rate, but too slowly for the bundle, cannot hold the patch for ever, and one missing
/// bundle is not given the time of ten.
Seconds BundleTimeout(const DownloadLimits& limits, std::size_t bundles, std::uint64_t bytes);

/// Fetches the bundles that were missing when it was made. Each is verified before it is stored, and stays stored
/// whatever happens to the others. Main thread only.
class PackageDownloader final : public Operation, public std::enable_shared_from_this<PackageDownloader> {
public:
    /// Made by `ContentPackage`. `commit`, if any, runs on the pool once all are stored, and fails the download by
    /// throwing.
    PackageDownloader(std::shared_ptr<BundleStore> store, std::vector<BundleInfo> bundles, DownloadLimits limits,
                      std::function<void()> commit);
    ~PackageDownloader() override;

    int TotalDownloadCount() const { return static_cast<int>(bundles.size()); }
    std::int64_t TotalDownloadBytes() const { return totalBytes; }

    /// Only the first call counts. The operation never ends inside it.
    void BeginDownload();

    /// Stops the transfers; nothing calls back.
    void Abort();

    /// At most once a frame, and last with everything done.
    Delegate<void(int totalCount, int doneCount, std::int64_t totalBytes, std::int64_t doneBytes)> onProgress;

    /// Once, after all transfers have stopped and just before the operation fails.
    Delegate<void(const std::string& fileName, const std::string& error)> onError;

private:
    Task<> Run();
    Task<> Download(BundleInfo bundle);
    Task<std::string> TryDownload(BundleInfo bundle, int attempt);
    void StartMore();
    void ReportProgress();
    void End(const std::string& fileName, const std::string& failure);

    std::shared_ptr<BundleStore> store;
    std::vector<BundleInfo> bundles;
    DownloadLimits limits;
    std::function<void()> commit;
    /// Those that are being received or stored.
    std::list<std::shared_ptr<const IncomingBundle>> incoming;
    int connections = 0;
    std::size_t nextBundle = 0;
    int doneCount = 0;
    std::int64_t totalBytes = 0;
    std::int64_t doneBytes = 0;
    std::pair<int, std::int64_t> reported{0, 0};
    bool begun = false;
    Completion<> connectionFreed;
    Completion<> allStored;
    Scope scope;
};

}  // namespace Kiln
