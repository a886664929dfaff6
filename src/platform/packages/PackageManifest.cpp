/*
 * Turns the text of a manifest into a `PackageManifest` that has passed its checks, or throws one
 * error that names the package. `Parse` reads the JSON first, then compares the package name and
 * checks the version, then the bundles and at last the assets, which have to refer to those
 * bundles. A single bad entry refuses the whole manifest.
 */
#include "platform/packages/PackageManifest.h"

#include <algorithm>

#include "platform/base/Files.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Strings.h"
#include "platform/packages/Sha256.h"

namespace Kiln {
namespace {

constexpr std::size_t kMaxNameLength = 128;
constexpr std::size_t kHashDigitsInFileName = 16;

void CheckBundle(const BundleInfo& bundle) {
    if (!PackageManifest::IsPlainName(bundle.name)) throw std::runtime_error("a bundle's name is no plain file name");
    // Capital digits are refused as well, since digests are lower-case text here.
    if (bundle.hash.size() != Sha256::kDigits || bundle.hash.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw std::runtime_error(bundle.name + " has no valid hash");
    if (bundle.size <= 0 || std::cmp_greater(bundle.size, Files::kDefaultReadLimit))
        throw std::runtime_error(bundle.name + " has an impossible size");
}

void CheckAsset(const AssetInfo& asset, const PackageManifest& manifest) {
    // An asset without a file passes, whatever bundle it names.
    if (asset.file.empty()) return;
    if (!Files::IsContained(asset.file))
        throw std::runtime_error(Strings::Excerpt(asset.address) + " lies outside its folder");
    if (!manifest.FindBundle(asset.bundle))
        throw std::runtime_error(Strings::Excerpt(asset.address) + " is in no bundle");
}

/// A reader's complaint may quote the text that it could not read.
PackageManifest Read(const std::string& text) {
    try {
        return FromJsonText<PackageManifest>(text);
    } catch (const std::exception& error) {
        throw std::runtime_error(Strings::Excerpt(error.what()));
    }
}

}  // namespace

// A bundle `ui` whose hash starts with 0123456789abcdef is called `ui_0123456789abcdef.bundle`.
std::string BundleInfo::FileName() const {
    return name + "_" + hash.substr(0, kHashDigitsInFileName) + ".bundle";
}

PackageManifest PackageManifest::Parse(std::string text, const std::string& packageName) {
    try {
        auto manifest = Read(text);
        if (manifest.package != packageName) throw std::runtime_error("it belongs to another package");
        if (!IsPlainName(manifest.version)) throw std::runtime_error("it has no valid version");
        for (const BundleInfo& bundle : manifest.bundles) CheckBundle(bundle);
        for (const AssetInfo& asset : manifest.assets) CheckAsset(asset, manifest);
        // Moved only now, because `Read` had to parse it first; the JSON record does not fill this
        // member.
        manifest.text = std::move(text);
        return manifest;
    } catch (const std::exception& error) {
        throw std::runtime_error("The manifest of " + packageName + " is refused: " + error.what());
    }
}

bool PackageManifest::IsPlainName(std::string_view name) {
    const auto isPlain = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
               c == '.';
    };
    // Refusing a leading dot rules out `.` and `..`; the test for an empty name has to come before
    // `name[0]`.
    return !name.empty() && name.size() <= kMaxNameLength && name[0] != '.' && std::ranges::all_of(name, isPlain);
}

// The result points into `bundles` and lasts no longer than its elements; of two equal names the
// first is found.
const BundleInfo* PackageManifest::FindBundle(std::string_view name) const {
    const auto found = std::ranges::find(bundles, name, &BundleInfo::name);
    return found == bundles.end() ? nullptr : &*found;
}

}  // namespace Kiln
