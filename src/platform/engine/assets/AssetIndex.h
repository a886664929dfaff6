#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

namespace Kiln {

/// What the content build says about one asset.
struct AssetInfo {
    /// The last part of the address.
    std::string Name() const { return address.substr(address.rfind('/') + 1); }

    std::string address;
    /// Chooses the loader.
    std::string kind;
    /// Relative to its folder or bundle. Empty when the asset is so small that `text` holds it.
    std::string file;
    std::string text;
    std::string bundle;
    std::vector<std::string> tags;
    /// Addresses that it refers to.
    std::vector<std::string> needs;
};
BOOST_DESCRIBE_STRUCT(AssetInfo, (), (address, kind, file, text, bundle, tags, needs))

/// The assets of the built-in resources or of a package, in the order of their addresses.
class AssetIndex {
public:
    AssetIndex() = default;

    /// Throws `std::runtime_error` when a file lies outside its folder.
    explicit AssetIndex(std::vector<AssetInfo> assets);

    /// From an index.json. Throws when it is damaged.
    static AssetIndex Parse(std::string_view json);

    /// Null when unknown.
    const AssetInfo* Find(std::string_view address) const;
    std::vector<AssetInfo> WithTag(std::string_view tag) const;
    const std::vector<AssetInfo>& All() const { return assets; }

private:
    std::vector<AssetInfo> assets;
};

}  // namespace Kiln
