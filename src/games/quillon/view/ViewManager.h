#pragma once

#include "games/quillon/view/ViewBevhaviour.h"

/// What screens call to load, replace and remove sub views. A load that is refused gives an empty reference.
namespace UISupport::ViewManager {

/// A view, given as itself or as its behaviour.
struct ViewArgument {
    ViewArgument(std::nullptr_t) {}
    ViewArgument(const Ref<ViewImpl>& view) : view(view) {}
    ViewArgument(const ViewBevhaviour* behaviour) : view(behaviour ? behaviour->GetViewImpl() : nullptr) {}
    template <std::derived_from<ViewBevhaviour> T>
    ViewArgument(const Ref<T>& behaviour) : ViewArgument(behaviour.Get()) {}

    Ref<ViewImpl> view;
};

/// Asynchronous without a level.
Ref<ViewImpl> LoadSubView(const ComponentType& type, const ViewArgument& parent, const std::string& package,
                          const std::string& component, const std::string& atlas, std::optional<int> resLevel);
Ref<ViewImpl> Replace(const ComponentType& type, const ViewArgument& old, const std::string& package,
                      const std::string& component, const std::string& atlas, std::optional<int> resLevel);

template <class T>
Ref<ViewImpl> LoadSubView(const ViewArgument& parent, const std::string& package, const std::string& component,
                          const std::string& atlas = {}, int resLevel = 0) {
    return LoadSubView(ComponentType::Of<T>(), parent, package, component, atlas, resLevel);
}
template <class T>
Ref<ViewImpl> LoadSubViewAsync(const ViewArgument& parent, const std::string& package, const std::string& component,
                               const std::string& atlas = {}) {
    return LoadSubView(ComponentType::Of<T>(), parent, package, component, atlas, std::nullopt);
}

/// Destroys `old`, which must be no root, and loads the new view under its parent.
template <class T>
Ref<ViewImpl> Replace(const ViewArgument& old, const std::string& package, const std::string& component,
                      const std::string& atlas = {}, int resLevel = 0) {
    return Replace(ComponentType::Of<T>(), old, package, component, atlas, resLevel);
}
template <class T>
Ref<ViewImpl> ReplaceAsync(const ViewArgument& old, const std::string& package, const std::string& component,
                           const std::string& atlas = {}) {
    return Replace(ComponentType::Of<T>(), old, package, component, atlas, std::nullopt);
}

/// Hides or destroys it; nothing when there is none.
void RemoveSubView(const ViewArgument& parent, const std::string& package, const std::string& component,
                   const std::string& atlas = {}, bool bDestroy = false);
template <class T>
void RemoveSubView(const ViewArgument& parent, const std::string& atlas = {}, bool bDestroy = false) {
    if (const Ref<ViewImpl> view = parent.view ? parent.view->GetSubView<T>(atlas) : nullptr)
        view->RemoveFromParent(bDestroy);
}

/// Loads or restores a page under the stage root, and gives its behaviour.
template <class T>
Ref<T> LoadPage(const std::string& package, const std::string& component, int resLevel = 1) {
    const Ref<ViewImpl> page = LoadSubView<T>(ViewImpl::StageRoot(), package, component, {}, resLevel);
    return page ? page->GetViewBehaviour<T>() : nullptr;
}

}  // namespace UISupport::ViewManager
