/*
 * Checks the arguments of load, replace and remove requests and passes them to the ViewImpl tree,
 * which does the work. A load without a usable view is logged and gives an empty reference, while
 * a removal that finds nothing passes silently.
 */
#include "games/quillon/view/ViewManager.h"

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace UISupport::ViewManager {
namespace {

Ref<ViewImpl> Refuse(std::string_view operation, bool synchronous, std::string_view package,
                     std::string_view component) {
    Log::Error(fmt::format("[ViewManager] {}{}: {}=>{}", operation, synchronous ? "" : "Async", package, component));
    return nullptr;
}

}  // namespace

Ref<ViewImpl> LoadSubView(const ComponentType& type, const ViewArgument& parent, const std::string& package,
                          const std::string& component, const std::string& atlas, std::optional<int> resLevel) {
    if (!parent.view) return Refuse("LoadSubView", resLevel.has_value(), package, component);
    return parent.view->LoadSub(type, package, component, atlas, resLevel);
}

Ref<ViewImpl> Replace(const ComponentType& type, const ViewArgument& old, const std::string& package,
                      const std::string& component, const std::string& atlas, std::optional<int> resLevel) {
    if (!old.view || old.view->IsRoot()) return Refuse("Replace", resLevel.has_value(), package, component);
    // The parent is read first because destroying the old view clears it. Destroying before
    // loading also takes the old view off the list, so the same package, component and atlas give
    // a new view instead of the old one restored.
    const Ref<ViewImpl> parent = old.view->Parent;
    old.view->RemoveFromParent(true);
    return LoadSubView(type, parent, package, component, atlas, resLevel);
}

void RemoveSubView(const ViewArgument& parent, const std::string& package, const std::string& component,
                   const std::string& atlas, bool bDestroy) {
    if (const Ref<ViewImpl> view = parent.view ? parent.view->GetSubView(package, component, atlas) : nullptr)
        view->RemoveFromParent(bDestroy);
}

}  // namespace UISupport::ViewManager
