/*
 * Pauses the level while its switches are shown, and offers the way out. Choosing to exit does not
 * leave at once: this popup closes and GameExitPopup opens with the level's reward, to ask again.
 */
#include "games/quillon/popups/GamePausePopup.h"

#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/popups/GameExitPopup.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp {
namespace {

constexpr int kTitleText = 12;

}  // namespace

GamePausePopupData::GamePausePopupData() {
    ComponentName = "game_pause_popup";
    Title = GameText(kTitleText);
}

void GamePausePopup::OnCreate() {
    SettingSwitches::OnCreate();
    GameExitPopup::BindChoice(*View(), {this, &GamePausePopup::AskToExit}, {this, [this] { Close(); }});
}

void GamePausePopup::SetData(const std::shared_ptr<PopupData>& data) {
    SettingSwitches::SetData(data);
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::OpenPausePanel, {data->OpenType});
    DataEventListener::Hander()->Sender(SetGamePauseEvent{.isPause = true});
}

void GamePausePopup::Close(bool, bool isClearAll) {
    DataEventListener::Hander()->Sender(SetGamePauseEvent{.isPause = false});
    SettingSwitches::Close(false, isClearAll);
}

void GamePausePopup::AskToExit() {
    // Closing must come first. It sends isPause = false, and GameExitPopup sends isPause = true in
    // its SetData; in the other order the resume could undo the new popup's pause.
    Close();
    GameExitPopupData request;
    request.SetRewards(LevelRules::RewardOf(CurrentLevel()));
    PopupHelper::Ins()->Show<GameExitPopup>(std::move(request));
}

}  // namespace QuillonApp
