/*
 * Feeds package manifests and zipped bundles to their readers, telling them apart by the first two
 * bytes. What is accepted must keep its file names inside the package's folder and its unpacked
 * files within the size limit.
 */
#include "fuzz/Fuzzer.h"
#include "pack/ZipWriter.h"
#include "platform/packages/Bundle.h"
#include "platform/packages/PackageManifest.h"

namespace Kiln::Testing {
namespace {

// Works on the text of the path alone. Normalising moves any ".." that remains to the front:
// "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and fails. An empty path passes, as
// for an asset that has no file.
bool StaysInItsFolder(const Path& file) {
    const Path normal = file.lexically_normal();
    return normal.is_relative() && (normal.empty() || *normal.begin() != "..");
}

bool ReadManifest(const std::string& text) {
    const PackageManifest manifest = PackageManifest::Parse(text, "Game");
    Require(StaysInItsFolder(manifest.version), "a version names no other folder");
    for (const BundleInfo& bundle : manifest.bundles)
        Require(!Path(bundle.FileName()).has_parent_path(), "a bundle's name is a plain file name");
    const AssetIndex index(manifest.assets);
    for (const AssetInfo& asset : index.All()) Require(StaysInItsFolder(asset.file), "an asset stays in its folder");
    return true;
}

bool ReadBundle(const std::string& bytes) {
    Bundle bundle(bytes);
    // The names that the seed packs, so changed archives still have entries to unpack.
    for (const char* file : {"a.txt", "art/b.xml"})
        Require(bundle.Read(file).size() <= Bundle::kMaxFileSize, "an unpacked file is bounded");
    return true;
}

/// Manifests and bundles.
class Packages : public Fuzzer {
public:
    std::vector<std::string> Seeds() override {
        const std::string manifest =
            R"({"package":"Game","version":"1.0","bundles":[{"name":"main","hash":")" + std::string(64, 'a') +
            R"(","size":10,"crc":7,"encrypted":true}],"assets":[{"address":"a","kind":"text","text":"hi"},)"
            R"({"address":"art/b","kind":"layout","file":"art/b.xml","bundle":"main","tags":["t"],"needs":["a"]}]})";
        return {manifest, Pack::WriteZip({{"a.txt", "hi"}, {"art/b.xml", std::string(300, 'b')}})};
    }

    bool Feed(const std::string& input) override {
        try {
            // Zip archives begin with "PK", which no JSON text does.
            return input.starts_with("PK") ? ReadBundle(input) : ReadManifest(input);
        } catch (const std::runtime_error&) {
            return false;
        }
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<Packages>();
}

}  // namespace Kiln::Testing
