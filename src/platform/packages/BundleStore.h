#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include "platform/packages/PackageManifest.h"
#include "platform/packages/PackageSettings.h"
#include "platform/packages/Sha256.h"

namespace Kiln {

/// Where one package's files are: shipped inside the app, cached on disk, kept in memory, or on the content host.
/// Bundles are cached by their hash, so that versions share them. Any thread.
class BundleStore {
public:
    static constexpr std::size_t kMaxOpenBytes = 2 << 20;

    BundleStore(std::string packageName, PackageSettings settings);

    bool HasRemote() const { return settings.remoteServices != nullptr; }
    bool HasDiskCache() const { return !cacheFolder.empty(); }

    /// The main address for even attempts, and the fallback for odd ones.
    std::string UrlOf(const std::string& fileName, int attempt) const;

    /// None when it would have to be downloaded.
    std::optional<DecryptFileInfo> Locate(const BundleInfo& bundle) const;
    std::vector<BundleInfo> MissingOf(const PackageManifest& manifest) const;

    /// Opens it unless it is open. Throws when it is missing or damaged; a damaged cache file is removed, so that it
    /// is downloaded again. Bundles stay open, the most recently used first, for as long as together they take no more
    /// than `kMaxOpenBytes`; a larger one is read again for each file.
    std::shared_ptr<Bundle> Open(const BundleInfo& bundle);
    void CloseAll();

    /// The installed manifest, else the shipped one, else none.
    std::optional<PackageManifest> ReadLocalManifest() const;

    /// Makes the version, whose bundles must all be stored, the one that the next start takes up. Throws, and
    /// leaves the installed version as it is, when a bundle that is new to the cache is no sound archive.
    void Install(const PackageManifest& manifest) const;
    void RemoveUnused(const PackageManifest& inUse);

private:
    friend class IncomingBundle;

    Path CacheFileOf(const BundleInfo& bundle) const;
    std::optional<PackageManifest> ReadInstalled() const;
    std::shared_ptr<Bundle> Load(const BundleInfo& bundle) const;
    void CheckDownloaded(const BundleInfo& bundle) const;

    const std::string packageName;
    const PackageSettings settings;
    const Path shippedFolder;
    const Path cacheFolder;

    struct OpenBundle {
        std::string hash;
        std::shared_ptr<Bundle> bundle;
    };

    /// Held while a bundle opens, so that two loads do not both read it.
    std::mutex openMutex;
    /// The most recently used first.
    std::vector<OpenBundle> open;
    mutable std::mutex memoryMutex;
    std::map<std::string, std::shared_ptr<const std::string>> inMemory;
};

/// A bundle on its way into the store, of which nothing shows there before `Commit`. One thread at a time.
class IncomingBundle {
public:
    IncomingBundle(std::shared_ptr<BundleStore> store, BundleInfo bundle);

    /// Throws when that is more than the manifest announced, or cannot be written.
    void Append(std::string_view piece);

    /// Throws unless exactly the announced bytes have arrived and are stored.
    void Commit();

    /// Any thread.
    std::int64_t Received() const { return received; }

private:
    std::shared_ptr<BundleStore> store;
    BundleInfo bundle;
    Sha256 digest;
    std::optional<AtomicFile> file;
    std::string bytes;
    std::atomic<std::int64_t> received = 0;
};

}  // namespace Kiln
