#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/assets/AssetIndex.h"

namespace Kiln {

struct BundleInfo {
    /// On the content host and among the shipped files.
    std::string FileName() const;

    std::string name;
    /// SHA-256 and size of the stored file.
    std::string hash;
    std::int64_t size = 0;
    /// CRC-32 of the plain bundle.
    std::uint32_t crc = 0;
    bool encrypted = false;
};
BOOST_DESCRIBE_STRUCT(BundleInfo, (), (name, hash, size, crc, encrypted))

/// One version of a package.
struct PackageManifest {
    static constexpr std::uint64_t kMaxSize = 16U << 20;

    /// Throws `std::runtime_error` when it is damaged, belongs to another package or names what it may not.
    static PackageManifest Parse(std::string text, const std::string& packageName);

    /// Whether a name or version can be part of a file name and an address as it stands.
    static bool IsPlainName(std::string_view name);

    const BundleInfo* FindBundle(std::string_view name) const;

    std::string package;
    std::string version;
    std::vector<BundleInfo> bundles;
    std::vector<AssetInfo> assets;
    /// As it was read.
    std::string text;
};
BOOST_DESCRIBE_STRUCT(PackageManifest, (), (package, version, bundles, assets))

}  // namespace Kiln
