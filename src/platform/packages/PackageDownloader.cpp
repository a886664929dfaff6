/*
 * Downloads a list of bundles over a limited number of parallel connections, then runs an optional
 * commit on the pool. `Run` starts the downloads and waits until the last of them is stored; each
 * one retries on its own, and the first that runs out of attempts ends the whole. Progress is
 * gathered in the frame loop from finished and arriving bundles. Success, failure and abort all
 * end the shared scope, which stops the routines that are still waiting.
 */
#include "platform/packages/PackageDownloader.h"

#include <algorithm>

#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/TransferTime.h"
#include "platform/packages/BundleStore.h"
#include "platform/packages/PoolWork.h"

namespace Kiln {

Seconds BundleTimeout(const DownloadLimits& limits, std::size_t bundles, std::uint64_t bytes) {
    // Parallel transfers share the line: 10 bundles over 4 connections give each the time for 4
    // times its size, while 2 bundles give each the time for twice its size.
    const auto sharing =
        std::clamp<std::size_t>(bundles, 1, static_cast<std::size_t>(std::max(limits.parallelCount, 1)));
    return TransferTime::ForBody(bytes * sharing);
}

PackageDownloader::PackageDownloader(std::shared_ptr<BundleStore> store, std::vector<BundleInfo> missing,
                                     DownloadLimits limits, std::function<void()> commit)
    : store(std::move(store)), bundles(std::move(missing)), limits(limits), commit(std::move(commit)) {
    for (const BundleInfo& bundle : bundles) totalBytes += bundle.size;
}

PackageDownloader::~PackageDownloader() = default;

void PackageDownloader::BeginDownload() {
    if (std::exchange(begun, true)) return;
    FrameLoop::On(FramePhase::Operations).Add({scope, [this] { ReportProgress(); }});
    scope.StartRoutine(Run());
}

void PackageDownloader::Abort() {
    scope.End();
    incoming.clear();
    if (!IsDone()) Abandon("The download was aborted");
}

Task<> PackageDownloader::Run() {
    StartMore();
    // With an empty list nothing would ever set `allStored`, so the wait is skipped and the commit
    // runs directly.
    if (!bundles.empty()) co_await allStored;
    std::string failure;
    try {
        co_await OnPool(commit ? commit : [] {});
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    End("manifest", failure);
}

void PackageDownloader::StartMore() {
    while (connections < std::max(limits.parallelCount, 1) && nextBundle < bundles.size())
        scope.StartRoutine(Download(bundles[nextBundle++]));
}

Task<> PackageDownloader::Download(BundleInfo bundle) {
    std::string failure;
    // With 2 retries the attempts are 0, 1 and 2, which go to the main address, the fallback and
    // the main one again; a negative number still gives one attempt.
    for (int attempt = 0; attempt <= std::max(limits.retries, 0); ++attempt) {
        failure = co_await TryDownload(bundle, attempt);
        if (failure.empty()) break;
    }
    if (!failure.empty()) co_return End(bundle.FileName(), failure);
    doneBytes += bundle.size;
    if (++doneCount == TotalDownloadCount()) allStored.Set();
}

/// Gives the failure, or an empty text. The connection serves the next file while this one is synced to the disk.
Task<std::string> PackageDownloader::TryDownload(BundleInfo bundle, int attempt) {
    while (connections >= std::max(limits.parallelCount, 1)) co_await connectionFreed;
    // Each attempt gets a new one, because the hash and the byte count must start from nothing.
    const auto file = std::make_shared<IncomingBundle>(store, bundle);
    incoming.push_back(file);
    ++connections;
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(bundle.size, 0));
    HttpTransfer transfer({.url = store->UrlOf(bundle.FileName(), attempt),
                           .timeout = BundleTimeout(limits, bundles.size(), size),
                           .stallTimeout = limits.timeout,
                           .maxBodyBytes = size,
                           .sink = [file](std::string_view piece) { file->Append(piece); }});
    co_await transfer.Done();
    --connections;

    std::string failure = transfer.Result().error;
    if (transfer.Result().IsSuccess()) {
        // A fresh completion takes its place before the old one is set, so that a routine that
        // wakes and finds no room waits for the next release.
        std::exchange(connectionFreed, {}).Set();
        StartMore();
        try {
            co_await OnPool([file] { file->Commit(); });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    } else if (failure.empty()) {
        failure = "The transfer failed";
    }
    incoming.remove(file);
    co_return failure;
}

void PackageDownloader::ReportProgress() {
    std::int64_t bytes = doneBytes;
    for (const auto& file : incoming) bytes += file->Received();
    // A file that starts again does not move the bar back.
    const std::pair now(doneCount, std::max(bytes, reported.second));
    if (now == std::exchange(reported, now)) return;
    SetProgress(static_cast<float>(now.second) / static_cast<float>(totalBytes));
    onProgress(TotalDownloadCount(), now.first, totalBytes, now.second);
}

void PackageDownloader::End(const std::string& fileName, const std::string& failure) {
    // A callback may drop the last other reference, so this one keeps the object alive to the end.
    const auto self = shared_from_this();
    scope.End();
    incoming.clear();
    Guard("A download callback", [&] { failure.empty() ? ReportProgress() : onError(fileName, failure); });
    // A callback may already have called `Abort`.
    if (IsDone()) return;
    if (!failure.empty()) return Fail(fileName + ": " + failure);
    SetProgress(1);
    Succeed();
}

}  // namespace Kiln
