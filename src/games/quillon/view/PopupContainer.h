#pragma once

#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

/// A full-screen page that shows one pooled content in its loader.
class PopupContainer : public ViewBevhaviour {
public:
    void Open() { visibleController->Select(1); }

protected:
    void SetUpContainer(std::string_view loaderPath);

    /// Takes an object from the pool into the loader, and gives its behaviour.
    Ref<SubPopupBaseView> TakeContent(const ComponentType& type, const std::string& package,
                                      const std::string& component);

    /// Makes the loader as large as the content.
    void FitLoader();
    void ReturnContent();

    /// Returns the content and hides the page.
    void Hide();

    Ref<UiController> visibleController;
    Ref<UiComponent> loader;
    Ref<UiObject> child;
};

}  // namespace QuillonApp
