/*
 * Finds a package's row by a linear search of the manifest.
 */
#include "games/quillon/view/UIManifest.h"

#include <algorithm>

namespace UISupport {

// The first of equal names wins, and an empty name finds nothing. The pointer is into `Items`, so
// changing that list can invalidate it.
const UIPackageItem* UIManifest::GetUIPackageItem(std::string_view packageName) const {
    const auto found = std::ranges::find(Items, packageName, &UIPackageItem::PackageName);
    return packageName.empty() || found == Items.end() ? nullptr : &*found;
}

std::optional<std::vector<std::string>> UIManifest::GetAllDependencies(std::string_view packageName) const {
    const UIPackageItem* item = GetUIPackageItem(packageName);
    return item ? std::optional(item->DependentUIPackage) : std::nullopt;
}

}  // namespace UISupport
