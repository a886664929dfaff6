/*
 * Shows one pooled object in a page's loader and gives it back on closing. `SetUpContainer` must
 * run first, as the other methods use the loader and controller it finds. Returning content may
 * run hooks that show new content, so `child` is read again after each return.
 */
#include "games/quillon/view/PopupContainer.h"

#include "games/quillon/view/PoolingSystem.h"

namespace QuillonApp {

void PopupContainer::SetUpContainer(std::string_view loaderPath) {
    View()->MakeFullScreen();
    loader = View()->GetChild<UiComponent>(loaderPath);
    visibleController = View()->GetController("visible");
    visibleController->SelectSilently(0);
}

Ref<SubPopupBaseView> PopupContainer::TakeContent(const ComponentType& type, const std::string& package,
                                                  const std::string& component) {
    child = PoolingSystem::Ins()->GetOneClone(package, component, true, 1);
    FitLoader();
    loader->AddChild(child);
    return ViewImpl::CreateRootImpl(type, child, "Popup_" + component).As<SubPopupBaseView>();
}

void PopupContainer::FitLoader() {
    if (child) loader->SetSize(child->Size());
}

void PopupContainer::ReturnContent() {
    // Copied before the return, so that whatever a hook adds meanwhile isn't in the list.
    const std::vector<Ref<UiObject>> shown = loader->Children();
    FastPoolingExtension::ReturnClone(std::exchange(child, nullptr));

    // The content's hidden hook may have opened another, which stays.
    for (const Ref<UiObject>& object : shown) {
        if (loader && object != child) loader->RemoveChild(object);
    }
}

void PopupContainer::Hide() {
    // Selected before the return, so that an `Open` from a hook has the last word.
    visibleController->Select(0);
    ReturnContent();
    if (const Ref<ViewImpl> page = child ? nullptr : GetViewImpl()) page->RemoveFromParent(false);
}

}  // namespace QuillonApp
