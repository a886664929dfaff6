/*
 * Closes a shop: the economy bar is set first, the popup closes next, and the start page loads
 * last if the level is over.
 */
#include "games/quillon/popups/CurrencyShop.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/startup/GameScenes.h"

namespace QuillonApp {

bool CurrencyShop::IsOverLevel() const {
    return GameDataHander::Ins()->isGameScence;
}

void CurrencyShop::Close(bool, bool isClearAll) {
    const bool overLevel = IsOverLevel();
    // Read before anything closes, so both later uses of the answer agree.
    const bool leaving = overLevel && GameDataHander::Ins()->IsGameOver;
    DebugManager::Guarded(Type().Name() + ".Close() error:", [overLevel] {
        PageHelper::Ins()->EconomyShow(overLevel ? EconomyStateType::Hidden : EconomyStateType::Show);
    });
    SubPopupBaseView::Close(false, isClearAll || leaving);
    if (leaving) GameScenes::LoadStart();
}

}  // namespace QuillonApp
