/*
 * Holds a list of assets sorted by address. The constructor, which Parse also goes through,
 * refuses file paths that leave their folder and sets the order that Find's binary search relies
 * on.
 */
#include "platform/engine/assets/AssetIndex.h"

#include <algorithm>

#include "platform/base/Files.h"
#include "platform/base/JsonRecord.h"

namespace Kiln {
namespace {

struct IndexFile {
    std::vector<AssetInfo> assets;
};
BOOST_DESCRIBE_STRUCT(IndexFile, (), (assets))

}  // namespace

AssetIndex::AssetIndex(std::vector<AssetInfo> listed) : assets(std::move(listed)) {
    for (const AssetInfo& asset : assets) {
        if (!asset.file.empty() && !Files::IsContained(asset.file))
            throw std::runtime_error("The file of \"" + asset.address + "\" lies outside its folder");
    }
    if (!std::ranges::is_sorted(assets, {}, &AssetInfo::address)) std::ranges::sort(assets, {}, &AssetInfo::address);
}

AssetIndex AssetIndex::Parse(std::string_view json) {
    return AssetIndex(FromJsonText<IndexFile>(json).assets);
}

const AssetInfo* AssetIndex::Find(std::string_view address) const {
    // The search gives the first address that is not less than the wanted one: among "a" and "c",
    // "b" lands on "c", so equality is checked too.
    const auto found = std::ranges::lower_bound(assets, address, std::less<>(), &AssetInfo::address);
    return found != assets.end() && found->address == address ? &*found : nullptr;
}

std::vector<AssetInfo> AssetIndex::WithTag(std::string_view tag) const {
    std::vector<AssetInfo> tagged;
    for (const AssetInfo& asset : assets) {
        if (std::ranges::find(asset.tags, tag) != asset.tags.end()) tagged.push_back(asset);
    }
    return tagged;
}

}  // namespace Kiln
