/*
 * Turns an area's assets into what a client loads: loose files beside an index.json, or zip
 * bundles with a manifest, a hash file and a version file. One helper describes an asset for both
 * forms, so the index and the manifest agree, except that the manifest also names the bundle.
 * Zipping goes through the BuildCache and all output through the OutputFolder. The maps are
 * sorted, so entries come out in address order however the assets were made.
 */
#include "pack/AreaWriter.h"

#include "pack/BuildCache.h"
#include "pack/BundleEncryption.h"
#include "pack/OutputFolder.h"
#include "pack/ZipWriter.h"

#include <fmt/format.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cctype>

namespace Kiln::Pack {
namespace {

using Json = nlohmann::json;

// Publish stores the bytes under the first platform and makes the others link to it.
constexpr std::array kPlatforms = {"Android", "iOS", "WebGL", "StandaloneWindows64"};

std::string FileOf(const Asset& asset) {
    return "files/" + asset.address + asset.extension;
}

// Without an extension the asset has no file of its own and its bytes go into the JSON as text.
// They must then be valid UTF-8, or dump() throws.
Json Describe(const Asset& asset) {
    Json entry = {{"address", asset.address}, {"kind", asset.kind}};
    if (asset.extension.empty()) {
        entry["text"] = asset.bytes;
    } else {
        entry["file"] = FileOf(asset);
    }
    if (!asset.tags.empty()) {
        entry["tags"] = asset.tags;
    }
    // The set sorts the addresses and merges repeats, so two references to one asset give one
    // entry.
    std::set<std::string> needs;
    for (const Reference& reference : asset.references) {
        needs.insert(reference.address);
    }
    if (!needs.empty()) {
        entry["needs"] = needs;
    }
    return entry;
}

// Package "Main" and group "ui/icons" give "main_gameres_ui_icons". Groups that differ only in
// case or punctuation therefore share a bundle.
std::string BundleName(const Area& package, const Asset& asset) {
    std::string name = package.name + "_gameres_" + asset.group;
    for (char& c : name) {
        // std::isalnum is undefined for negative values, which a plain char can hold.
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '_';
    }
    return name;
}

// The key lists each file's name and content hash, so renaming a file or changing a byte makes a
// new key. WriteZip runs only when the key is not in the cache.
std::string Zip(const std::map<std::string, std::string_view>& files, BuildCache& cache) {
    std::string inputs = "bundle";
    for (const auto& [name, bytes] : files) {
        inputs += fmt::format("\n{} {}", name, Sha256(bytes));
    }
    return cache.Get(inputs, [&] { return WriteZip(files); });
}

void Publish(const Area& package, const std::string& fileName, std::string_view bytes, OutputFolder& output) {
    const auto hosted = [&](const char* platform) {
        return fs::path("served/Bundles") / platform / package.name / package.version / fileName;
    };
    output.Put(hosted(kPlatforms[0]), bytes);
    for (std::size_t index = 1; index < kPlatforms.size(); ++index) {
        output.Link(hosted(kPlatforms[index]), hosted(kPlatforms[0]));
    }
    if (package.shipped) {
        output.Link(fs::path("builtin/shipped") / package.name / fileName, hosted(kPlatforms[0]));
    }
}

}  // namespace

void WriteLoose(const AssetMap& assets, const fs::path& folder, OutputFolder& output) {
    Json entries = Json::array();
    for (const auto& [address, asset] : assets) {
        entries.push_back(Describe(asset));
        if (!asset.extension.empty()) {
            output.Put(folder / FileOf(asset), asset.bytes);
        }
    }
    output.Put(folder / "index.json", Json{{"assets", entries}}.dump());
}

void WritePackage(const Area& package, const AssetMap& assets, BuildCache& cache, OutputFolder& output) {
    Json manifest = {
        {"package", package.name}, {"version", package.version}, {"bundles", Json::array()}, {"assets", Json::array()}};
    // The views point into `assets`, which must stay as it is until the bundles are zipped.
    std::map<std::string, std::map<std::string, std::string_view>> bundles;
    for (const auto& [address, asset] : assets) {
        Json entry = Describe(asset);
        if (!asset.extension.empty()) {
            entry["bundle"] = BundleName(package, asset);
            bundles[BundleName(package, asset)][FileOf(asset)] = asset.bytes;
        }
        manifest["assets"].push_back(std::move(entry));
    }

    for (const auto& [name, files] : bundles) {
        const std::string plain = Zip(files, cache);
        const EncryptResult scrambled = FileStreamEncryption::Encrypt({name, plain});
        const std::string& stored = scrambled.Encrypted ? scrambled.EncryptedData : plain;
        // Hash and size cover the bytes as stored, but the crc covers the zip before scrambling.
        // For an audio bundle the crc thus matches only once the data is unscrambled.
        const std::string hash = Sha256(stored);
        manifest["bundles"].push_back({{"name", name},
                                       {"hash", hash},
                                       {"size", stored.size()},
                                       {"crc", crc32_z(0, reinterpret_cast<const Bytef*>(plain.data()), plain.size())},
                                       {"encrypted", scrambled.Encrypted}});
        // The first 16 characters of the hash are part of the name, so changed content gets a new
        // file name.
        Publish(package, fmt::format("{}_{:.16}.bundle", name, hash), stored, output);
    }

    // The text is dumped once, after the last bundle is listed, so that the published hash is of
    // exactly the published bytes.
    const std::string text = manifest.dump();
    Publish(package, fmt::format("{}_{}.json", package.name, package.version), text, output);
    Publish(package, fmt::format("{}_{}.hash", package.name, package.version), Sha256(text), output);
    Publish(package, package.name + ".version", package.version, output);
}

void WriteVersionList(const std::vector<Area>& areas, OutputFolder& output) {
    Json versions = Json::object();
    for (const Area& area : areas) {
        if (area.kind == Area::Kind::Package) {
            versions[area.name] = area.version;
        }
    }
    output.Put("served/Bundles/versions.json", versions.dump());
}

}  // namespace Kiln::Pack
