/*
 * Asks whether to give up the running level. SetData pauses the level and Close resumes it, and
 * both buttons end in Close, so a pause sent here does not outlast the popup. Leaving also records
 * the failure and loads the start page.
 */
#include "games/quillon/popups/GameExitPopup.h"

#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/pages/RewardListView.h"
#include "games/quillon/startup/GameScenes.h"

namespace QuillonApp {
namespace {

constexpr int kExitText = 17;
constexpr int kGoOnText = 18;
constexpr int kTitleText = 19;
constexpr int kWarningText = 20;

void BindButton(const Ref<UiButton>& button, int text, const Action& action) {
    button->SetTitle(GameText(text));
    button->onClick.Add(button, [action] { action(); });
}

}  // namespace

GameExitPopupData::GameExitPopupData() {
    ComponentName = "game_exit_popup";
    Title = GameText(kTitleText);
}

// Static, so that GamePausePopup can wire its own pair of buttons the same way. The popup must
// contain both children.
void GameExitPopup::BindChoice(const UiComponent& popup, const Action& exit, const Action& goOn) {
    BindButton(popup.GetChild<UiButton>("btn_exit"), kExitText, exit);
    BindButton(popup.GetChild<UiButton>("btn_goon"), kGoOnText, goOn);
}

void GameExitPopup::OnCreate() {
    View()->GetChild<UiText>("exitTips")->SetText(GameText(kWarningText));
    rewardList = RewardListView::Wrap(View()->GetChild("list"));
    BindChoice(*View(), {this, &GameExitPopup::Leave}, {this, [this] { Close(); }});
}

void GameExitPopup::SetData(const std::shared_ptr<PopupData>& data) {
    SubPopupBaseView::SetData(data);
    rewardList->Init(CurrentLevel().styleType, CurrentLevel().LevelId);
    DataEventListener::Hander()->Sender(SetGamePauseEvent{.isPause = true});
}

void GameExitPopup::Close(bool, bool isClearAll) {
    DataEventListener::Hander()->Sender(SetGamePauseEvent{.isPause = false});
    SubPopupBaseView::Close(false, isClearAll);
}

// The failed state is stored before the start page loads, while CurrentLevel() still names the
// level being left. Close comes last and sends the resume event.
void GameExitPopup::Leave() {
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickExitLevel);
    Player().LevelData.UpdataLevelState(CurrentLevel().styleType, LevelCompleteState::Failed);
    GameScenes::LoadStart();
    Close();
}

}  // namespace QuillonApp
