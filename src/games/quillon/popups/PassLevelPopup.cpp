/*
 * Shows the reward for a passed level and moves on to the next. SetData credits the reward at once
 * and prepares one flight call per currency, which takes the target position when it is run.
 * Continue and the close call both end in CloseCallEevent, which announces the change, enters the
 * next level and clears up the flights.
 */
#include "games/quillon/popups/PassLevelPopup.h"

#include <algorithm>
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/RewardListView.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/Helper.h"

namespace QuillonApp {
namespace {

constexpr int kRewardsText = 35;
constexpr int kContinueText = 36;

constexpr Vec3 kFlightShift{14, 14, 0};
constexpr float kFlightEndScale = 8 / 15.0f;

// Acorns are added in full, power only up to kFullPower. If that were 30, a player with 28 would
// get 2 of a reward of 5. A player with 32 has a room of 0 rather than -2, which would take power
// away.
void Credit(const RewardItem& reward) {
    BaseData& base = Player().BaseData;
    const std::int64_t room = std::max<std::int64_t>(kFullPower - base.PowerN, 0);
    GameDataEx::AlterCurrency(base, EconomyType::Acorn, reward.Acorn, false);
    GameDataEx::AlterCurrency(base, EconomyType::Power, std::min(room, reward.Power), false);
}

}  // namespace

void PassLevelPopup::OnCreate() {
    View()->GetChild<UiText>("n2")->SetText(GameText(kRewardsText));
    View()->GetChild<UiText>("n7.n2")->SetText(GameText(kContinueText));
    View()->GetChild("n7")->onClick.Add(this, &PassLevelPopup::OnContinue);
    rewardList = RewardListView::Wrap(View()->GetChild("reward_lis"));
}

void PassLevelPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    const auto request = Request<PassLevelPopupData>();
    const RewardItem& reward = request->reward;
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::SuccessPanel, {data->LevelICR, reward});

    // Assigned as a whole, so that an isContinue set for an earlier level returns to its default.
    levelChangeData = {.postcardID = reward.PostcardID};
    ChangeMusicCall = request->ChangeMusic;
    // Joins the request's own close call to the one already there, since CloseCall is taken over
    // below.
    ViewCloseCall = Both(ViewCloseCall, data->CloseCall);
    CloseCall = {this, &PassLevelPopup::CloseCallEevent};

    rewardList->Init(CurrentLevel().styleType, CurrentLevel().LevelId);
    // Input is off until the animation ends, so Continue cannot be pressed halfway through it.
    TransitionHelper::MyPlay(View()->GetTransition("panel_content_anim"), [this] { View()->SetTouchable(false); },
                             {this, [this] { View()->SetTouchable(true); }});

    // Credited before any flight, so a popup closed early costs the player nothing.
    Credit(reward);
    levelEndFlyAcornCall = FlightOf(ItemTypeEnum::Acorn, EconomyType::Acorn, reward.Acorn, flyAcornGo);
    levelEndFlyPowerCall = FlightOf(ItemTypeEnum::Power, EconomyType::Power, reward.Power, flyPowerGo);
}

// Builds the call that starts a flight, or null when there is nothing to fly. The flight is held
// by reference and used after this method returns, so it must be a member of the popup and not a
// local.
SubPopupBaseView::FlyCall PassLevelPopup::FlightOf(ItemTypeEnum icon, EconomyType currency, std::int64_t count,
                                                   TweenObject& flight) {
    if (count <= 0) return nullptr;
    const Action arrive(this, [currency, &flight] {
        DataEventListener::Hander()->Sender(EconomyEffectEvent{.economyType = currency});
        AudioManager::Ins()->PlaySound(Sounds::kRefill);
        flight.Dispose();
    });
    return {this, [this, icon, arrive, &flight](Vec3 target) {
                flight = rewardList->ItemFlyEffice(icon, target + kFlightShift, kFlightEndScale, arrive);
            }};
}

void PassLevelPopup::OnContinue() {
    // Set before CloseCallEevent, which sends this data.
    levelChangeData.isContinue = true;
    CloseCallEevent();
    // Emptied before it runs, so that the same call cannot be run a second time.
    std::exchange(ViewCloseCall, nullptr)();
}

void PassLevelPopup::CloseCallEevent() {
    // Sent before EnterNextLevel, while the player's data still stands at the level just passed.
    DataEventListener::Hander()->Sender(levelChangeData);
    DataEventListener::Hander()->Sender(RefreshEconomyEvent{.economyType = EconomyType::Power | EconomyType::Acorn});
    Player().LevelData.EnterNextLevel(CurrentLevel().styleType);
    // Icons still in the air are dropped. The amounts were credited in SetData, so this affects
    // the picture alone.
    flyAcornGo.Dispose();
    flyPowerGo.Dispose();
    ChangeMusicCall();
}

}  // namespace QuillonApp
