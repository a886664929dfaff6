/*
 * Shows an item of unlimited power and uses it on closing. SetData stores Use as the close call;
 * Use brings up the economy bar, then flies the item to the power icon, with Grant set as the
 * action for the flight's stop.
 */
#include "games/quillon/popups/InfinitePowerBox.h"

#include "framework/extensions/DebugManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr Vec3 kFlightShift{50, 50, 50};
constexpr std::int64_t kSecondsPerMinute = 60;

// Adds the item's time to the stored value. If time is left, the new time goes on top. If it has
// run out, the negative remainder is made up first: with 1000 stored, -300 left and 30 minutes
// granted, the result is 1000 + 300 + 1800 = 3100.
void Grant(const InfinitePowerData& item) {
    BaseData& base = Player().BaseData;
    const std::int64_t seconds = item.InfiniteTime * kSecondsPerMinute;
    const std::int64_t left = GameDataEx::GetPowerInfiniteRemaining(base);
    if (left <= 0) DataEventListener::Hander()->Sender(EconomyInfiniteTimeDataEvent{.time = seconds});
    base.SetPowerInfinite(base.GetPowerInfinite() - std::min<std::int64_t>(left, 0) + seconds);
    GameDataEx::SubItem(Player().GameData, item.itemType);
    GameDataHander::Ins()->AddVersion(true);
}

}  // namespace

void InfinitePowerBox::SetData(const std::shared_ptr<PopupFreeData>& data) {
    SubPopupBaseView::SetData(data);
    const ItemTypeEnum itemType = Request<InfinitePowerData>()->itemType;
    View()->GetChild<UiText>("count")->SetText(LanguageHelper::Ins()->GetInfinitePower(itemType));
    ViewCloseCall = {this, &InfinitePowerBox::Use};
}

void InfinitePowerBox::OnEnterPool() {
    DebugManager::Log("OnEnterPool");
}

void InfinitePowerBox::OnExitPool() {
    DebugManager::Log("OnExitPool");
}

void InfinitePowerBox::Use() {
    // Measured before the bar is requested, so the flight starts at the box's icon even if the
    // callback runs later.
    const Vec3 start = UiHelperEx::UiLocalToGlobal(View()->GetChild("icon"));
    PageHelper::Ins()->EconomyShow(EconomyStateType::Show,
                                   [start, item = Request<InfinitePowerData>()](Ref<EconomyView> bar) {
                                       DebugManager::Log("使用 无限体力道具");
                                       const Ref<ProUsingHelper> props = ProUsingHelper::Ins();
                                       // Set before Run, so that the action is in place when the
                                       // flight ends.
                                       props->prop_infinitePower.stopAct = [item] { Grant(*item); };
                                       props->Run(item->itemType, start, {bar->GetPowerIconPosition() + kFlightShift});
                                   });
}

}  // namespace QuillonApp
