/*
 * Carries out what a popup's item does once it is used. One action sends an event with the added
 * time, one books the current level as passed and goes to the start page, and one flies a power
 * icon to its target. The first two finish within `Run`; the flight ends later, on arrival, where
 * the callback that it took along is called.
 */
#include "games/quillon/props/PopupProps.h"

#include <algorithm>

#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/data/GameDataEx.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/startup/GameScenes.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/ScreenEvents.h"

namespace QuillonApp {
namespace {

constexpr Seconds kPowerFlightTime = 0.5;

}  // namespace

void AddGameTimer::AddTime() {
    DataEventListener::Hander()->Sender(
        AddGameTimeData{.addTimes = LevelRules::PropRow(ItemTypeEnum::AddTime).PropParameter});
}

void JumpLevelAction::LevelSuccess() {
    UserData& player = Player();
    const LevelInfos level = CurrentLevel();
    const RewardItem reward = LevelRules::RewardOf(level);
    player.LevelData.UpdataLevelState(level.styleType, LevelRules::ClearedState(level));

    // Power from the reward only fills up to `kFullPower`: 2 below it, a reward of 5 adds 2. The
    // lower bound of 0 keeps a player who is already above it from losing power here.
    const std::int64_t room = std::max<std::int64_t>(kFullPower - player.BaseData.PowerN, 0);
    GameDataEx::AlterCurrency(player.BaseData, EconomyType::Power, std::min(room, reward.Power));
    GameDataEx::AlterCurrency(player.BaseData, EconomyType::Acorn, reward.Acorn);
    player.GameData.GetRewards();

    DataEventListener::Hander()->Sender(LevelChangeDataEvent{.level = level.LevelId, .postcardID = reward.PostcardID});
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = EconomyType::Power | EconomyType::Acorn});
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
    // Comes after the events, which still concern the level just passed.
    player.LevelData.EnterNextLevel(level.styleType);
    GameScenes::LoadStart();
}

void PowerFlightAction::Run(Vec3 pos, const Positions& positions) {
    // Emptying the member also keeps `AddFinishAndStopAction` from joining this flight's callback
    // to the next one's, which would run it twice.
    const auto arrive = [arrived = std::exchange(stopAct, nullptr)](const Ref<UiObject>& flown) {
        flown->Dispose();
        arrived();
    };
    UIFlyEfiice::Ins()->FlyPower(icon, pos, positions.at(0), arrive, startScale, endScale, kPowerFlightTime);
}

}  // namespace QuillonApp
