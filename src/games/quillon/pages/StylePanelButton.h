/*
 * Declares the card of one style, whose three flags are set together by one check and then read by
 * taps and by the panel that gathers the cards.
 */
#pragma once

#include "games/quillon/config/ConfigTables.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// One style's card. A tap on a locked one explains the lock, and reports nothing.
class StylePanelButton : public ViewBevhaviour {
public:
    void OnCreate() override;
    void InitStyleBG(const StyleConfig& styleConfig);
    void CheckNewOrUnlockStatus();
    void SetCurrent(bool current) { currentStyle->SetVisible(current); }

    bool IsNew() const { return isNew; }
    bool IsNewUnlock() const { return isNewUnlock; }

    Delegate<void(StyleType)> OnClick;

private:
    void Click();

    Ref<UiText> title, level, currentStyleText;
    Ref<UiObject> new_icon, currentStyle, locked;
    Ref<UiLoader> styleBg;
    UI_PARTS(title, level, currentStyleText, new_icon, currentStyle, locked, styleBg)

    StyleConfig config;
    // Neither unlocked at the last check nor recorded as shown unlocked.
    bool isLock = false;
    // Unlocked but not yet recorded as shown so; can hold together with `isNew`.
    bool isNewUnlock = false;
    bool isNew = false;
};

}  // namespace QuillonApp
