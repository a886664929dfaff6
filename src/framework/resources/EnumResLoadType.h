#pragma once

#include <boost/describe/enum.hpp>

namespace KavriFramework {

/// Where a resource comes from. `Default` is whatever `ResManager::DefineResLoadType` says.
enum class EnumResLoadType { Default, Resources, AssetPackage };
BOOST_DESCRIBE_ENUM(EnumResLoadType, Default, Resources, AssetPackage)

}  // namespace KavriFramework
