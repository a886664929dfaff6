#pragma once

#include "games/quillon/view/PanelPopupView.h"

namespace QuillonApp {

/// The shared container, "public"/"popup_base". A popup of another type interrupts the one on show, which comes back
/// with its own request when the newer one closes.
class PopupView : public PanelPopupView {
public:
    void OnCreate() override;

    template <std::derived_from<SubPopupBaseView> T>
    Ref<T> SetData(const std::shared_ptr<PopupData>& data) {
        return SetData(ComponentType::Of<T>(), data).template As<T>();
    }
    Ref<SubPopupBaseView> SetData(const ComponentType& type, const std::shared_ptr<PopupData>& data);

    /// Asks the content to close.
    void CloseView(bool isClickX);

    /// Runs for the close of any content, in whichever container.
    void Close(const SubPopupViewCloseEvent& event);

    void OpenLastView();
    void SetTouchEnable() override;

    /// Destroys the container.
    void RemoveFromParent();

protected:
    void OnCloseButton() override { CloseView(true); }

private:
    void Remember(const Ref<SubPopupBaseView>& content);

    Ref<SubPopupBaseView> subPopup;
    std::vector<Ref<SubPopupBaseView>> subPopupList;  ///< Newest last.
    Routine reopening;
    Routine unlocking;
};

}  // namespace QuillonApp
