#pragma once

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "games/quillon/Quillon.h"

namespace UISupport {

struct UIPackageItem {
    std::string PackageName;
    std::vector<std::string> DependentUIPackage;  ///< Direct and indirect.
    std::vector<std::string> BeDependentUIPackage;
    bool IsDpShow = false;
    bool IsShow = false;
    std::string Error;
    bool IsError = false;
    int DpCount = 0;
};
BOOST_DESCRIBE_STRUCT(UIPackageItem, (),
                      (PackageName, DependentUIPackage, BeDependentUIPackage, IsDpShow, IsShow, Error, IsError,
                       DpCount))

/// Which UI packages are loaded with which. The content build writes it.
struct UIManifest {
    /// Null, or none, without a row of that name.
    const UIPackageItem* GetUIPackageItem(std::string_view packageName) const;
    std::optional<std::vector<std::string>> GetAllDependencies(std::string_view packageName) const;

    std::vector<UIPackageItem> Items;
    bool IsError = false;
};
BOOST_DESCRIBE_STRUCT(UIManifest, (), (Items, IsError))

}  // namespace UISupport
