/*
 * Runs the page over a level by turning bus events into calls on its widgets, the clock and the
 * question slots. A level's data event first clears what the last level left behind, then shows
 * the title, the time and the sentence it carries; later sentence events reuse the same drawing
 * step. That sentence is kept for the props and guides, which work on it afterwards. The pause
 * button and the app's own pause go through one guarded method, and hiding the page gives back the
 * global mask.
 */
#include "games/quillon/pages/GameView.h"

#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/board/GameManager.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/guides/GuideView.h"
#include "games/quillon/pages/GameTimeView.h"
#include "games/quillon/pages/ProblemView.h"
#include "games/quillon/popups/GamePausePopup.h"
#include "games/quillon/popups/PassLevelPopup.h"
#include "games/quillon/view/MaskDelayHelper.h"
#include "games/quillon/view/PopupHelper.h"

namespace QuillonApp {
namespace {

constexpr int kLevelTitleText = 2;
constexpr int kContinueText = 33;
constexpr Seconds kTitleFadeTime = 0.25;  ///< As long as the currency bars take to appear.

}  // namespace

void GameView::OnCreate() {
    DataEventListener& bus = *DataEventListener::Hander();
    bus.Register<GameViewDataEvent>(this, &GameView::OnMusicDataCall);
    bus.Register<PassLevelPopupData>(this, &GameView::ShowPopup);
    bus.Register<LyricGameData>(this, &GameView::SetQuestionLyric);
    bus.Register<GameSentenceEvent>(this, &GameView::UpdateSentence);
    bus.Register<ItemOwnerCountData>(this, &GameView::ChangeItemCount);
    bus.Register<GuideHideItemEvent>(this, &GameView::GuideHideItemEventHandler);
    bus.Register<ItemUnlockData>(this, &GameView::SetLockItemBtn);
    bus.Register<GuideGameItemData>(this, &GameView::ShowGuideGameItem);
    bus.Register<GuideGameLevelData>(this, &GameView::ShowLevelGuide);
    bus.Register<LevelEndData>(this, &GameView::ShowLevelEndContinue);
    bus.Register<ShowNiewGuideData>(this, &GameView::ShowNewGuide);
    bus.Register<CurrencyBarsEvent>(this, &GameView::MakeWayForTheBars);

    const Ref<UiComponent> page = View();
    page->MakeFullScreen();
    pauseButton = page->GetChild("btn_pause");
    musicCom = page->GetChild<UiComponent>("music_name_group");
    levelCountTx = page->GetChild<UiText>("level_count_title");
    sublevelCountTx = page->GetChild<UiText>("sub_level_count_title");
    itemLisGCom = page->GetChild<UiList>("item_list");
    end_continue_btn = page->GetChild<UiComponent>("end");
    gameTimeView = ViewImpl::CreateRootImpl<GameTimeView>(page->GetChild("game_time"), "GameTimeView");
    problemView = ViewImpl::CreateRootImpl<ProblemView>(page->GetChild("problem"), "ProblemView");
    title.Bind(musicCom);

    pauseButton->onClick.Add(this, &GameView::OnPause);
    end_continue_btn->GetChild<UiText>("context")->SetText(GameText(kContinueText));
    end_continue_btn->onClick.Add(this, &GameView::ContinueAfterLevel);
    end_continue_btn->SetVisible(false);
    page->GetController("show_anim_contr")->Select(1);

    // Requested last, because the handler draws on the clock, the problem view and the title,
    // which have to exist by then.
    bus.Get<GameViewDataEvent>();
    SetItemLis();
}

void GameView::OnDisable() {
    title.Stop();
    forbidItems.clear();
    // Either a tutorial or a start still waiting in `guideDisposal` counts as holding the mask.
    // Both have to be read before the routine is stopped, and the exchange also clears the flag,
    // so a later `EndGuide` does nothing.
    const bool holdsMask = std::exchange(isGuide, false) || guideDisposal.IsRunning();
    guideDisposal.Stop();
    // During teardown the helpers below are left alone; the page's own state is already reset by
    // now.
    if (Teardown::IsUnderWay()) return;
    if (holdsMask) MaskDelayHelper::Ins()->RemoveGlobalMask();
    PageHelper::Ins()->GuideClose();
}

void GameView::MakeWayForTheBars(const CurrencyBarsEvent& event) {
    titleFade.Kill();
    titleFade = Tween::Alpha(musicCom, event.isShowing ? 0.0f : 1.0f, kTitleFadeTime);
}

// Also the way a song-change tutorial ends: the new map's data arrives here and `EndGuide` resumes
// the level and removes the mask.
void GameView::OnMusicDataCall(const GameViewDataEvent& data) {
    EndGuide();
    isToolPlaying = false;
    end_continue_btn->SetVisible(false);
    forbidItems.clear();
    // On a fixed map the song-change prop is barred. The set is emptied just before, so the bar
    // does not carry over to the next level.
    if (LevelConfigHelper::Ins()->IsFixedMapID(CurrentLevel().styleType, CurrentLevel().LevelId)) {
        DebugManager::Log("禁用换歌道具");
        forbidItems.insert(ItemTypeEnum::ChangeMusic);
    }

    DebugManager::Log(fmt::format("_data.totalTime = {}", data.totalTime));
    gameTimeView->SetTotalTime(data.totalTime);
    title.Show(data.musicName, data.SingerName);
    // Has to be set before `ShowSentence`, which prints it as the second number.
    totalSentence = data.SentenceCount;
    ShowSentence(data.curLevel, data.curSentence);
}

void GameView::UpdateSentence(const GameSentenceEvent& event) {
    ShowSentence(event.LevelId, event.sentence);
}

// Number 3 of 10 is shown as "3/10". The old slots are restored before the new sentence's
// characters are sent.
void GameView::ShowSentence(int number, const SentenceData& current) {
    sublevelCountTx->SetText(fmt::format("{}/{}", number, totalSentence));
    levelCountTx->SetText(GameText(kLevelTitleText, CurrentLevel().LevelId));
    problemView->Restore();
    // A copy, which props and guides read until the next sentence replaces it.
    sentence = current;
    // Slots count from 1, in the order of the characters.
    for (int slot = 1; const Lyric& character : sentence.ALyric)
        DataEventListener::Hander()->Sender(IdleSlot(character, slot++));
}

void GameView::SetQuestionLyric(const std::shared_ptr<LyricGameData>& data) {
    if (data) problemView->SetQuestionLyric(*data);
}

void GameView::OnPause() {
    // No pause popup once the game is over, during a prop tutorial, or while another popup is
    // registered on the blackboard.
    if (GameDataHander::Ins()->IsGameOver || isGuide || EventBlackboard::Ins()->popupType) return;
    gameManager->Paused(true);
    GamePausePopupData request;
    request.OpenType = kOpenedByPause;
    PopupHelper::Ins()->Show<GamePausePopup>(std::move(request));
}

void GameView::OnAppPause(bool paused) {
    // Only going into the background matters here, and a level with endless time is not paused for
    // it.
    if (!paused || !gameManager || gameManager->Countdown().isInfinite) return;
    DebugManager::Log("暂停游戏");
    OnPause();
}

void GameView::ShowLevelEndContinue(const LevelEndData& data) {
    // Kept until the button is pressed, when `ContinueAfterLevel` runs it.
    ContiuneGame = data.Call;
    end_continue_btn->SetVisible(true);
}

void GameView::ContinueAfterLevel() {
    AudioManager::Ins()->StopGameMusic();
    end_continue_btn->SetVisible(false);
    ContiuneGame();
}

void GameView::ShowPopup(const std::shared_ptr<PassLevelPopupData>& data) {
    PopupHelper::Ins()->ShowLevelEndView<PassLevelPopup>(data);
    end_continue_btn->SetVisible(false);
}

}  // namespace QuillonApp
