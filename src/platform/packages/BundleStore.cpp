/*
 * Finds, opens, checks and removes the bundles of one package, and takes in new ones. A lookup
 * tries the app's folder, then the disk cache, then memory, and goes by file size alone; content
 * is checked against the hash while a bundle arrives, and again when opening a cached one fails.
 * An incoming bundle is gathered piece by piece and enters the cache or the memory map at its
 * commit. One mutex guards the open bundles and another those in memory; where both are held, the
 * one for open bundles is taken first.
 */
#include "platform/packages/BundleStore.h"

#include <algorithm>
#include <set>

#include "platform/base/Log.h"
#include "platform/base/Runtime.h"
#include "platform/base/Strings.h"

namespace Kiln {
namespace {

constexpr const char* kInstalledManifest = "installed.json";
constexpr const char* kBundleFolder = "bundles";

bool HasSize(const Path& file, std::int64_t size) {
    // A missing file gives an empty optional, which equals no size.
    return Files::Size(file) == static_cast<std::uint64_t>(size);
}

}  // namespace

// The folders are built from the members, since the parameters have been moved from by then; that
// relies on the declaration order in the class. An empty cache folder is what marks a store
// without a disk cache.
BundleStore::BundleStore(std::string name, PackageSettings given)
    : packageName(std::move(name)),
      settings(std::move(given)),
      shippedFolder(Runtime::Options().builtInFolder / "shipped" / packageName),
      cacheFolder(settings.playMode == AssetPlayMode::Host ? settings.sandboxRootDirectory / "packages" / packageName
                                                           : Path()) {}

std::string BundleStore::UrlOf(const std::string& fileName, int attempt) const {
    const RemoteServices& remote = *settings.remoteServices;
    return attempt % 2 == 0 ? remote.GetRemoteMainUrl(fileName) : remote.GetRemoteFallbackUrl(fileName);
}

Path BundleStore::CacheFileOf(const BundleInfo& bundle) const {
    return cacheFolder / kBundleFolder / (bundle.hash + ".bundle");
}

std::optional<DecryptFileInfo> BundleStore::Locate(const BundleInfo& bundle) const {
    if (const Path shipped = shippedFolder / bundle.FileName(); HasSize(shipped, bundle.size))
        return DecryptFileInfo{bundle.name, shipped, bundle.crc};
    if (HasDiskCache() && HasSize(CacheFileOf(bundle), bundle.size))
        return DecryptFileInfo{bundle.name, CacheFileOf(bundle), bundle.crc};
    const std::lock_guard lock(memoryMutex);
    if (const auto kept = inMemory.find(bundle.hash); kept != inMemory.end())
        return DecryptFileInfo{bundle.name, {}, bundle.crc, kept->second};
    return std::nullopt;
}

std::vector<BundleInfo> BundleStore::MissingOf(const PackageManifest& manifest) const {
    std::vector<BundleInfo> missing = manifest.bundles;
    std::erase_if(missing, [&](const BundleInfo& bundle) { return Locate(bundle).has_value(); });
    return missing;
}

std::shared_ptr<Bundle> BundleStore::Load(const BundleInfo& bundle) const {
    const std::optional<DecryptFileInfo> stored = Locate(bundle);
    if (!stored) throw std::runtime_error("The bundle " + bundle.name + " is missing");
    if (bundle.encrypted && !settings.decryptionServices)
        throw std::runtime_error("The bundle " + bundle.name + " is encrypted, and there is no decryption service");
    try {
        return bundle.encrypted ? settings.decryptionServices->LoadBundle(*stored) : Bundle::LoadFromFile(*stored);
    } catch (const std::runtime_error&) {
        const Path& file = stored->FileLoadPath;
        // Only a cache file whose bytes no longer match the hash is removed. Shipped files stay,
        // and so does an intact cache file that failed for another reason, such as a decryption
        // error, because a new download would bring the same bytes.
        if (file == CacheFileOf(bundle) && Sha256::Of(Files::Read(file)) != bundle.hash) Files::Remove(file);
        throw;
    }
}

std::shared_ptr<Bundle> BundleStore::Open(const BundleInfo& bundle) {
    const std::lock_guard lock(openMutex);
    const auto kept = std::ranges::find(open, bundle.hash, &OpenBundle::hash);
    std::shared_ptr<Bundle> opened = kept != open.end() ? kept->bundle : Load(bundle);
    if (!opened) throw std::runtime_error("The bundle " + bundle.name + " could not be decrypted");
    if (kept != open.end()) open.erase(kept);
    open.insert(open.begin(), {bundle.hash, opened});
    std::size_t bytes = 0;
    // Sizes add up from the most recent on: with 1 MiB, 0.5 MiB and 1 MiB the sum passes the limit
    // of 2 MiB at the third, which is dropped with all after it. A newest bundle of 3 MiB empties
    // the list, yet the caller still gets it through `opened`.
    const auto beyond = std::ranges::find_if(
        open, [&](const OpenBundle& other) { return (bytes += other.bundle->Size()) > kMaxOpenBytes; });
    open.erase(beyond, open.end());
    return opened;
}

void BundleStore::CloseAll() {
    const std::lock_guard lock(openMutex);
    open.clear();
}

std::optional<PackageManifest> BundleStore::ReadInstalled() const {
    const Path file = cacheFolder / kInstalledManifest;
    // A missing file counts as one that is too large, so both give none.
    if (!HasDiskCache() || Files::Size(file).value_or(UINT64_MAX) > PackageManifest::kMaxSize) return std::nullopt;
    std::string text = Files::Read(file);
    try {
        return PackageManifest::Parse(std::move(text), packageName);
    } catch (const std::runtime_error& error) {
        // An installed manifest that does not parse is no failure, so that the shipped one can
        // take its place.
        Log::Warning(error.what());
        return std::nullopt;
    }
}

std::optional<PackageManifest> BundleStore::ReadLocalManifest() const {
    if (auto installed = ReadInstalled()) return installed;
    const Path versionFile = shippedFolder / (packageName + ".version");
    if (!Files::Exists(versionFile)) return std::nullopt;
    const Path manifestFile = shippedFolder / (packageName + "_" + Files::Read(versionFile) + ".json");
    return PackageManifest::Parse(Files::Read(manifestFile, PackageManifest::kMaxSize), packageName);
}

/// A matching hash shows only that the bytes are those that were published, not that they can be used.
void BundleStore::CheckDownloaded(const BundleInfo& bundle) const {
    const Path file = CacheFileOf(bundle);
    // A bundle without a cache file of the right size, such as a shipped one, has nothing to check
    // here.
    if (!HasSize(file, bundle.size)) return;
    try {
        if (!bundle.encrypted) {
            Bundle::CheckDirectory(file);
        } else if (const auto plain = settings.decryptionServices ? Load(bundle) : nullptr) {
            plain->CheckDirectory();
        }
    } catch (const std::runtime_error& error) {
        Files::Remove(file);
        throw std::runtime_error("The bundle " + bundle.name + " is refused: " + error.what());
    }
}

void BundleStore::Install(const PackageManifest& manifest) const {
    if (!HasDiskCache()) return;
    const PackageManifest installed = ReadInstalled().value_or(PackageManifest());
    if (installed.text == manifest.text) return;
    for (const BundleInfo& bundle : manifest.bundles) {
        // Bundles that the installed manifest already names are not checked again; without an
        // installed manifest, all of them are.
        if (std::ranges::count(installed.bundles, bundle.hash, &BundleInfo::hash) == 0) CheckDownloaded(bundle);
    }
    Files::Write(cacheFolder / kInstalledManifest, manifest.text);
}

void BundleStore::RemoveUnused(const PackageManifest& inUse) {
    std::set<std::string> hashes;
    for (const BundleInfo& bundle : inUse.bundles) hashes.insert(bundle.hash);
    // The installed manifest may differ from the one in use, and the next start needs its bundles.
    if (const auto installed = ReadInstalled()) {
        for (const BundleInfo& bundle : installed->bundles) hashes.insert(bundle.hash);
    }
    if (!HasDiskCache()) {
        const std::lock_guard lock(memoryMutex);
        std::erase_if(inMemory, [&](const auto& kept) { return !hashes.contains(kept.first); });
        return;
    }
    // What an interrupted download left behind has the cache file's name and more.
    for (const Path& file : Files::List(cacheFolder / kBundleFolder)) {
        // With `ab` in use, `ab.bundle` stays, while `cd.bundle` and `ab.bundle.part` go; a name
        // without `.bundle` is left alone.
        const bool isOurs = Strings::Contains(file.filename().native(), ".bundle");
        if (isOurs && !(file.extension() == ".bundle" && hashes.contains(file.stem()))) Files::Remove(file);
    }
}

IncomingBundle::IncomingBundle(std::shared_ptr<BundleStore> store, BundleInfo bundle)
    : store(std::move(store)), bundle(std::move(bundle)) {}

void IncomingBundle::Append(std::string_view piece) {
    // Compares with what is left, so that a piece that goes too far is refused before anything of
    // it is hashed or written.
    if (std::ssize(piece) > bundle.size - received) throw std::runtime_error("The file is longer than announced");
    digest.Add(piece);
    if (store->HasDiskCache()) {
        if (!file) file.emplace(store->CacheFileOf(bundle));
        file->Append(piece);
    } else {
        bytes += piece;
    }
    received += std::ssize(piece);
}

void IncomingBundle::Commit() {
    if (received != bundle.size) throw std::runtime_error("The file is shorter than announced");
    if (digest.Finish() != bundle.hash) throw std::runtime_error("The file does not match its hash");
    if (file) return file->Commit();
    // Without a disk cache the gathered text moves into the shared map, under the lock that
    // `Locate` takes to read it.
    const std::lock_guard lock(store->memoryMutex);
    store->inMemory[bundle.hash] = std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace Kiln
