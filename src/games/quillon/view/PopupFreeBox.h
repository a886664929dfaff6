#pragma once

#include "games/quillon/view/PopupContainer.h"

namespace QuillonApp {

/// The container without a panel, "public"/"popup_free_box". It takes one tap anywhere for each request.
class PopupFreeBox : public PopupContainer {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Fills the content now, and opens in the next frame.
    template <std::derived_from<SubPopupBaseView> T>
    Ref<T> SetData(const std::shared_ptr<PopupFreeData>& data) {
        return SetData(ComponentType::Of<T>(), data).template As<T>();
    }
    Ref<SubPopupBaseView> SetData(const ComponentType& type, const std::shared_ptr<PopupFreeData>& data);

    void Close();

private:
    Task<> OpenNextFrame(PopupFreeViewCloseEnum clickType);
    void OnFreeDataEvent(const PopupFreeDataEvent& event);

    Ref<UiObject> mask;
    Ref<UiText> tipClick;
    Action CloseCall;
    Routine opening;
    int requests = 0;
};

}  // namespace QuillonApp
