/*
 * Draws one style's card and works out its marks from the style's config and the record of what
 * the player has been shown. `InitStyleBG` has to come first, since marks and taps both read the
 * config it stores; a tap then goes by the marks last worked out.
 */
#include "games/quillon/pages/StylePanelButton.h"

#include <fmt/format.h>

#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/LevelLockPopup.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp {
namespace {

constexpr int kCurrentStyleText = 44;

}  // namespace

void StylePanelButton::OnCreate() {
    PageHelper::SetGComponentValue(View(), *this);
    currentStyleText->SetText(GameText(kCurrentStyleText));
    View()->onClick.Add(this, &StylePanelButton::Click);
}

void StylePanelButton::InitStyleBG(const StyleConfig& styleConfig) {
    config = styleConfig;
    styleBg->SetUrl(fmt::format("ui://start_page/marvesta_style_bg_{}", static_cast<int>(config.Id)));
    title->SetText(LevelConfigHelper::Ins()->GetStyleConfigLanguage(config.Id));
    CheckNewOrUnlockStatus();
}

void StylePanelButton::CheckNewOrUnlockStatus() {
    const OptionTipsData& tips = GameDataHander::Ins()->GetOptionTipsData();
    const bool unlocked = config.IsUnlock();
    const bool shownUnlocked = tips.IsUnlockStyle(config.Id);
    isNew = unlocked && config.isNew > 0 && !tips.IsLookedStyle(config.Id);
    // A style once recorded as shown unlocked is not drawn locked, even if `IsUnlock` is false
    // now.
    isLock = !unlocked && !shownUnlocked;
    isNewUnlock = unlocked && !shownUnlocked;

    new_icon->SetVisible(isNew);
    locked->SetVisible(isLock);
    // Only clears the mark; setting it is left to the callers of `SetCurrent`.
    if (isLock) SetCurrent(false);
    level->SetText(std::to_string(Player().LevelData.GetPassLevelCount(config.Id)));
}

void StylePanelButton::Click() {
    if (isLock) {
        LevelLockPopupData data;
        data.unlockCondition = config.UnlockWay;
        PopupHelper::Ins()->Show<LevelLockPopup>(std::move(data));
        return;
    }
    // The icon itself stays until the next `CheckNewOrUnlockStatus` reads this record.
    if (isNew) GameDataHander::Ins()->GetOptionTipsData().AddLookStyle(config.Id);
    OnClick(config.Id);
}

}  // namespace QuillonApp
