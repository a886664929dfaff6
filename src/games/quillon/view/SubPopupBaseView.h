#pragma once

#include "games/quillon/view/PopupData.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// Base of every popup's content. It is made once for each pooled object (`OnCreate`) and filled at each opening
/// (`SetData`); an override of any of these calls the base's, and one of `Close` calls it last.
class SubPopupBaseView : public ViewBevhaviour {
public:
    using FlyCall = Delegate<void(Vec3)>;

    void OnDisable() override { ViewCloseCall = nullptr; }

    virtual void SetData(const std::shared_ptr<PopupData>& data) { popupData = data; }
    virtual void SetData(const std::shared_ptr<PopupFreeData>& data) { popupFreeData = data; }

    /// Runs the requests' close actions, and closes the shared container whichever container it is in. `isClickX`
    /// means the panel's close button; `isClearAll` drops the popups that wait to come back.
    virtual void Close(bool isClickX = false, bool isClearAll = false);

    /// The last request as the content's own kind; null when it is of another.
    template <class T>
    std::shared_ptr<T> Request() const {
        if constexpr (std::derived_from<T, PopupData>)
            return std::dynamic_pointer_cast<T>(popupData);
        else
            return std::dynamic_pointer_cast<T>(popupFreeData);
    }

    /// Closes the level-end container. The free box calls it when it closes.
    Action ViewCloseCall;
    Ref<UiTransition> showTrans;

    /// Run by the level-end container's close button.
    Action CloseCall;

    /// Set them in `SetData`; after the stars they get the place of the economy bar's icon.
    FlyCall levelEndFlyAcornCall;
    FlyCall levelEndFlyPowerCall;

    std::shared_ptr<PopupData> popupData;
    std::shared_ptr<PopupFreeData> popupFreeData;
};

}  // namespace QuillonApp
