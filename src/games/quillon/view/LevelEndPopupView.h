#pragma once

#include "games/quillon/view/PanelPopupView.h"

namespace QuillonApp {

/// The container of the level-passed popup, "public"/"popup_levelend". It keeps no stack and does not hear the
/// contents' close event: a content closes it through its `ViewCloseCall`.
class LevelEndPopupView : public PanelPopupView {
public:
    template <std::derived_from<SubPopupBaseView> T>
    Ref<T> SetData(const std::shared_ptr<PopupData>& data) {
        return SetData(ComponentType::Of<T>(), data).template As<T>();
    }
    Ref<SubPopupBaseView> SetData(const ComponentType& type, const std::shared_ptr<PopupData>& data);

    /// Drops the close actions without running them.
    void Close();

protected:
    void OnCloseButton() override;

private:
    Action CloseCall;
};

}  // namespace QuillonApp
