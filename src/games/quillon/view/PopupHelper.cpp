/*
 * Turns a popup request into filled content on one of three pages. The typed templates in the
 * header end in the three overloads here, and these pass a page name and its container type to one
 * shared function, which loads the page and fills it. Closing works by package and page name
 * alone, so opening and closing must use the same constants.
 */
#include "games/quillon/view/PopupHelper.h"

#include "games/quillon/view/LevelEndPopupView.h"
#include "games/quillon/view/PopupFreeBox.h"
#include "games/quillon/view/PopupView.h"
#include "games/quillon/view/ViewManager.h"

namespace QuillonApp {
namespace {

constexpr const char* kPackage = "public";
constexpr const char* kSharedPage = "popup_base";
constexpr const char* kLevelEndPage = "popup_levelend";
constexpr const char* kFreeBoxPage = "popup_free_box";

// `Container` has to be the view type that belongs to `page`; nothing here checks the pair.
template <class Container, class Data>
Ref<SubPopupBaseView> ShowIn(const char* page, const ComponentType& type, const std::shared_ptr<Data>& data) {
    const Ref<Container> container = ViewManager::LoadPage<Container>(kPackage, page);
    // Null when the page did not load, as happens during teardown, so callers must test what they
    // get.
    return container ? container->SetData(type, std::shared_ptr(data)) : nullptr;
}

}  // namespace

Ref<SubPopupBaseView> PopupHelper::Show(const ComponentType& type, const std::shared_ptr<PopupData>& data) {
    return ShowIn<PopupView>(kSharedPage, type, data);
}

Ref<SubPopupBaseView> PopupHelper::ShowLevelEndView(const ComponentType& type, const std::shared_ptr<PopupData>& data) {
    return ShowIn<LevelEndPopupView>(kLevelEndPage, type, data);
}

Ref<SubPopupBaseView> PopupHelper::ShowFreeBox(const ComponentType& type, const std::shared_ptr<PopupFreeData>& data) {
    return ShowIn<PopupFreeBox>(kFreeBoxPage, type, data);
}

void PopupHelper::Close() {
    ViewManager::RemoveSubView(ViewImpl::StageRoot(), kPackage, kSharedPage);
}

void PopupHelper::CloseLevelEndView() {
    ViewManager::RemoveSubView(ViewImpl::StageRoot(), kPackage, kLevelEndPage);
}

void PopupHelper::CloseFreeBox() {
    ViewManager::RemoveSubView(ViewImpl::StageRoot(), kPackage, kFreeBoxPage);
}

// Needs the container itself, not just its page name, so it goes through `LoadPage` and does
// nothing on null.
void PopupHelper::RemoveFromParent() {
    if (const Ref<PopupView> container = ViewManager::LoadPage<PopupView>(kPackage, kSharedPage))
        container->RemoveFromParent();
}

}  // namespace QuillonApp
