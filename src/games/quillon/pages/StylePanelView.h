#pragma once

#include <map>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

struct StyleConfig;
class StylePanelButton;

/// The choice of styles, "start_page"/"style_panel". The page stays on the stage, and is empty while it is closed.
class StylePanelView : public ViewBevhaviour {
public:
    void OnCreate() override;

    /// From now on every unlocked style counts as seen unlocked; the cards keep their marks until `Close`.
    void Show();
    void Close();

    /// Refreshes the cards' marks, and from them the hint of the style button.
    void UpdateButtonStatus();

    Delegate<void(StyleType)> StyleChange;

private:
    Ref<StylePanelButton> InitButton(const Ref<UiComponent>& btn, const StyleConfig& styleConfig);
    void UnlockAllNewUnlock();
    void UpdateCurrent(StyleType type);

    Ref<UiController> contr;
    std::map<StyleType, Ref<StylePanelButton>> btns;
};

}  // namespace QuillonApp
