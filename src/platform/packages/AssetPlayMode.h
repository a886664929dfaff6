#pragma once

#include <boost/describe/enum.hpp>

namespace Kiln {

/// Where a package's files come from. The first two pass the version and manifest steps without the network.
enum class AssetPlayMode {
    EditorSimulate,  ///< The loose files of the content build.
    Offline,         ///< Only the bundles shipped inside the app.
    Host,            ///< Shipped bundles, a cache in the sandbox folder, and the content host.
    Web,             ///< Shipped bundles and the content host, with downloads kept in memory.
};
BOOST_DESCRIBE_ENUM(AssetPlayMode, EditorSimulate, Offline, Host, Web)

}  // namespace Kiln
