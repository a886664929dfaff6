/*
 * Runs one level, from loading its song to the popup that ends it. ChangeMusic loads the map,
 * resets the clock and builds the board; OpenScreen then shows the page and starts listening to
 * the bus. The board calls back for each tile entered and each path finished, and a cleared
 * sentence moves curLevel on and plays its stretch of the song. The level ends in SuccedLevel
 * after the last sentence, or in TimeOver when the clock runs out. The clock moves only while
 * gameState is Playing, and the bus carries its values to the views.
 */
#include "games/quillon/board/GameManager.h"

#include <algorithm>

#include "games/quillon/analytics/EventBlackboard.h"
#include "games/quillon/analytics/EventTrackingHelper.h"
#include "games/quillon/audio/AudioManager.h"
#include "games/quillon/board/LevelRules.h"
#include "games/quillon/config/LanguageHelper.h"
#include "games/quillon/config/LevelConfigHelper.h"
#include "games/quillon/data/GameDataHander.h"
#include "games/quillon/maps/GameMapDownloader.h"
#include "games/quillon/pages/EconomyView.h"
#include "games/quillon/pages/GameView.h"
#include "games/quillon/popups/PassLevelPopup.h"
#include "games/quillon/popups/TimeOverPopup.h"
#include "games/quillon/postcards/PostcardHelper.h"
#include "games/quillon/props/ProUsingHelper.h"
#include "games/quillon/server/QuilloHttpHelper.h"
#include "games/quillon/startup/GameScenes.h"
#include "games/quillon/view/Callbacks.h"
#include "games/quillon/view/FadeView.h"
#include "games/quillon/view/PageHelper.h"
#include "games/quillon/view/PopupHelper.h"
#include "games/quillon/view/TimeHelper.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Material.h"
#include "platform/packages/Packages.h"

namespace QuillonApp {
namespace {

using Tips = LyricGameDataResultTips;

constexpr int kPassedTitleText = 34;

/// The continue button waits until the last sentence's tiles have all begun to go.
constexpr Seconds kEndDelayPerCharacter = 0.05;
constexpr Seconds kEndDelay = 0.2;

constexpr float kLineDepth = -1;
constexpr std::string_view kRevealedShare = "_CutOff";
constexpr KeyCode kAutoTestKey{'a'};

DataEventListener& Bus() {
    return *DataEventListener::Hander();
}

/// Lowest layer first.
std::vector<Lyric> CharactersOf(const MusicData& song) {
    std::vector<Lyric> all;
    for (const SentenceData& sentence : song.Sentences)
        all.insert(all.end(), sentence.ALyric.begin(), sentence.ALyric.end());
    // The sort is stable, so characters of one layer keep the order in which the song has them.
    std::ranges::stable_sort(all, {}, [](const Lyric& character) { return character.Position.z; });
    return all;
}

// Null unless both the sentences and the audio are there, so callers need not test the halves.
MapPtr PlayableMap(bool isChangeMusic) {
    const MapPtr map = GameMapDownloader::Ins()->GetCurrentLevel(Player().LevelData.LevelStyle.Value(), isChangeMusic);
    return map && map->quillo && map->audio ? map : nullptr;
}

void ClearAwayRewards() {
    PageHelper::Ins()->EconomyShow(EconomyStateType::Hidden);
    AudioManager::Ins()->StopGameMusic();
}

void LeaveForStartPage() {
    ClearAwayRewards();
    GameScenes::LoadStart();
}

// Loads no scene, because PlayNextLevel builds the next level in this one.
void StayForNextLevel() {
    ClearAwayRewards();
    Bus().Sender(GuideGameItemData{});
}

void ShowNewbieGuideIfDue() {
    if (const int step = Player().GameData.Guide; step < 2) Bus().Sender(ShowNiewGuideData{.Guide = step});
}

}  // namespace

void GameManager::OnCreate() {
    // The host may have closed the game since this scene was asked for.
    if (Teardown::IsUnderWay()) return;
    // The audio and the props live in singletons, so what the previous scene left running is ended
    // before this level begins.
    AudioManager::Ins()->StopAll();
    ProUsingHelper::Ins()->DisposeProp();
    QuilloHttpHelper::Ins()->PostSaveUserData(Player());

    const Ref<GameDataHander> data = GameDataHander::Ins();
    data->IsGameOver = false;
    data->isGameScence = true;
    // Asks for the next level ahead of time; without an entered level there is nothing to go by.
    if (const LevelInfos* level = data->CurEnterLevel())
        GameMapDownloader::Ins()->PreloadingPostcard(level->styleType, level->LevelId + 1, -1);

    controller.Init(_layerTemplate);
    const auto request = Packages::LoadAssetSync<Kiln::AudioClip>(Sounds::kTouchTile);
    AudioClip_MouseEnter = request->Asset<Kiln::AudioClip>();
    request->Release();
    // The screen opens as the end call, so by then the clock is set and the board is built.
    StartRoutine(ChangeMusic(false, {this, &GameManager::OpenScreen}));
}

void GameManager::OnDestroy() {
    // There is no view when the scene ends before OpenScreen has run.
    if (view) view->RemoveFromParent(false);
    StopListening();
    SetStopDrow();
    // The game's teardown may have ended these already.
    if (const auto audio = AudioManager::OnlyGetIns()) audio->StopAll();
    if (const auto props = ProUsingHelper::OnlyGetIns()) props->DisposeProp();
}

// In automated tests the key clears the current sentence: its tiles are looked up by position and
// handed to the board as if they had been selected.
void GameManager::OnFrame() {
    if (!Input::GetKeyDown(kAutoTestKey) || !EventBlackboard::Ins()->isAutoTest) return;
    if (gameState != GameState::Playing || !CurrentSentence()) return;
    LevelLayer::Words words;
    for (const Lyric& character : CurrentSentence()->ALyric)
        words.push_back(controller.layer->GetWord(character.Position.x, character.Position.y));
    controller.layer->SetEliminateSentence(std::move(words));
}

// IsGameOver mirrors the state for other classes, so changes of gameState have to go through here.
void GameManager::SetGameState(GameState value) {
    if (value == gameState) return;
    gameState = value;
    GameDataHander::Ins()->IsGameOver = value == GameState::Over;
}

// curLevel counts from 1: with three sentences, 3 gives the last one and 4 gives null, which means
// that all are cleared. Null also stands for a level without data.
const SentenceData* GameManager::CurrentSentence() const {
    return curData && curLevel <= std::ssize(curData->Sentences) ? &curData->Sentences[curLevel - 1] : nullptr;
}

// Loads the level's song and sets the board up for it. It runs as a routine because the conversion
// of the lyrics may take a while. The end call runs only when both the map and the level's row
// were found.
Task<> GameManager::ChangeMusic(bool isChangeMusic, Action endCall) {
    SetGameState(GameState::Init);
    *translateFinish = false;
    // The flag is lowered before the load, so a conversion that finishes early isn't missed. When
    // none is under way nobody else would raise it, and the wait below would not end.
    if (!LoadMusicData(isChangeMusic)) *translateFinish = true;
    co_await WaitUntil([] { return *translateFinish; });

    const LevelInfos level = CurrentLevel();
    const LevelConfigle* row = LevelConfigHelper::Ins()->GetLevelConfigle(level.styleType, level.LevelId);
    if (!row || !curData) {
        DebugManager::LogError(
            fmt::format("Level {} of {} has no {}", level.LevelId, EnumName(level.styleType), row ? "map" : "row"));
        co_return;
    }

    // Needs curData for the number of sentences, and comes before BuildBoard, which sends the
    // clock's total time.
    ResetClock(row->LevelTime, row->IsGuide());
    BuildBoard();
    endCall();
    if (Player().GameData.Guide <= 1 && level.LevelId == 1) QuilloHttpHelper::Ins()->PostEnterFirstLevel();
}

// True means that a conversion is under way and the caller must wait. Without a map the result is
// false and curData is null, which ChangeMusic tests afterwards.
bool GameManager::LoadMusicData(bool isChangeMusic) {
    const MapPtr map = PlayableMap(isChangeMusic);
    curLevel = 1;
    curData = map ? map->quillo : nullptr;
    AudioClip = map ? map->audio : nullptr;
    if (!map) return false;
    const bool converting = LanguageHelper::Ins()->LanguageSimpleToTradition(curData);
    LevelConfigHelper::Ins()->AddNewFitlerInfo(map->mapid, CurrentLevel().styleType);
    return converting;
}

void GameManager::ResetClock(int levelTime, bool isInfinite) {
    *countTimeItem = {.totalTime = levelTime, .nowTime = levelTime, .isInfinite = isInfinite};
    const Ref<EventBlackboard> blackboard = EventBlackboard::Ins();
    // The negative value clears the added time, and must come before SetCostTime, which would
    // otherwise add the last level's extra seconds to the 0.
    blackboard->SetContinueAddTime(-1);
    blackboard->SetCostTime(0);
    blackboard->SetEliminateSentence(0);
    blackboard->SetTotalSentence(static_cast<int>(curData->Sentences.size()));
    SendClock();
}

// Hands the characters and the four selection callbacks to the board, then tells the views about
// the song. The song needs at least one sentence, because the first is read unconditionally.
void GameManager::BuildBoard() {
    controller.LoadLevelLayer(CharactersOf(*curData),
                              {.OnEnterWord = {this, &GameManager::EnterWord},
                               .OnCancelSelectedWord = {this, &GameManager::CancelSelectedWord},
                               .OnSelectSentence = {this, &GameManager::SelectedSentenceResult},
                               .OnSelectSentenceSuccesed = {this, &GameManager::SelectedSentenceSucced}});
    Bus().Sender(GameViewDataEvent{.totalTime = countTimeItem->totalTime,
                                   .musicName = curData->MusicName,
                                   .SingerName = curData->Singer,
                                   .SentenceCount = static_cast<int>(curData->Sentences.size()),
                                   .curSentence = curData->Sentences.front()});
}

void GameManager::OpenScreen() {
    const auto raiseFade = [] { return ViewManager::LoadPage<FadeView>("public", "fade_mask"); };
    // The mask is loaded before the game page and again after it; the second one plays the fade
    // and gets the newbie guide as its callback.
    raiseFade();
    Listen();
    Player().LevelData.SetLevelMapId();

    const Ref<GameView> gameView = ViewManager::LoadPage<GameView>("game_page", "game");
    view = gameView->GetViewImpl();
    view->GObject->Center();
    gameView->gameManager = this;
    Bus().Sender(GuideGameItemData{});
    raiseFade()->Play(true, {this, [] { ShowNewbieGuideIfDue(); }});
}

// Each registration needs its counterpart with the same handler in StopListening.
void GameManager::Listen() {
    TimeHelper::Ins()->ElspsedCall.Add({this, &GameManager::CountdownCall});
    Bus().Register<StartGameDataEvent>(this, &GameManager::StartGameDataHandler);
    Bus().Register<ChangeWordsCanHitData>(this, &GameManager::ChangeWordsCanHit);
    Bus().Register<AddGameTimeData>(this, &GameManager::AddGameTimerFunc);
    Bus().Register<MarkPenEvent>(this, &GameManager::SetLine);
    Bus().Register<PlayFinishMusicEvent>(this, &GameManager::PlayFinishMusicHandler);
    Bus().Register<SetGamePauseEvent>(this, &GameManager::GamePause);
}

void GameManager::StopListening() {
    if (const auto time = TimeHelper::OnlyGetIns()) time->ElspsedCall.Remove({this, &GameManager::CountdownCall});
    Bus().UnRegister<StartGameDataEvent>(this, &GameManager::StartGameDataHandler);
    Bus().UnRegister<ChangeWordsCanHitData>(this, &GameManager::ChangeWordsCanHit);
    Bus().UnRegister<AddGameTimeData>(this, &GameManager::AddGameTimerFunc);
    Bus().UnRegister<MarkPenEvent>(this, &GameManager::SetLine);
    Bus().UnRegister<PlayFinishMusicEvent>(this, &GameManager::PlayFinishMusicHandler);
    Bus().UnRegister<SetGamePauseEvent>(this, &GameManager::GamePause);
}

// Compares the tile with the character due at this index and tells the views, which get the index
// counted from 1. A wrong tile is accepted too, and only marked as SelectedError; false comes back
// when the path is longer than the sentence, as for index 5 of five characters.
bool GameManager::EnterWord(Ref<LevelWord> word, int index) {
    const SentenceData* sentence = CurrentSentence();
    if (!sentence || index >= std::ssize(sentence->ALyric)) return false;
    const Lyric& wanted = sentence->ALyric[index];
    const Tips verdict = word->Position() == wanted.Position ? Tips::Selected : Tips::SelectedError;
    Bus().Sender(LyricGameData{.ResultTips = verdict | (wanted.Hidden ? Tips::Hide : Tips::Show),
                               .Index = index + 1,
                               .pos = word->Position(),
                               .context = word->WordText()->GetText()});
    AudioManager::Ins()->PlaySound(AudioClip_MouseEnter);
    return true;
}

// Puts the slot of a tile that left the path back to idle. Indices beyond the sentence never had a
// slot filled by EnterWord, so they are ignored.
void GameManager::CancelSelectedWord(int index) {
    const SentenceData* sentence = CurrentSentence();
    if (sentence && index < std::ssize(sentence->ALyric)) Bus().Sender(IdleSlot(sentence->ALyric[index], index + 1));
}

// The path must match in position, text, order and length: the first four tiles of a
// five-character sentence fail. Success also removes the marker pen's line.
bool GameManager::SelectedSentenceResult(const LevelLayer::Words& words) {
    const auto matches = [](const Ref<LevelWord>& word, const Lyric& character) {
        return word->Position() == character.Position && word->WordText()->GetText() == character.Context;
    };
    if (!CurrentSentence() || !std::ranges::equal(words, CurrentSentence()->ALyric, matches)) return false;
    SetStopDrow();
    return true;
}

// Runs after SelectedSentenceResult has accepted the path, so there is a current sentence to read.
void GameManager::SelectedSentenceSucced() {
    const SentenceData& cleared = *CurrentSentence();
    // The old value of curLevel is the number of sentences cleared so far: the first success
    // reports 1 and moves curLevel to 2. This comes before CurrentSentence is asked for the next
    // one.
    EventBlackboard::Ins()->SetEliminateSentence(curLevel++);
    PlayMusic(cleared.StartTime, cleared.EndTime, {this, &GameManager::SegmentEnded});
    if (const SentenceData* next = CurrentSentence())
        return Bus().Sender(GameSentenceEvent{.LevelId = curLevel, .sentence = *next});

    // The clock stops now and not when the popup comes, so the delay costs the player no time.
    StopClockAsPassed();
    const LevelEndData end{.Call = {this, &GameManager::SuccedLevel}};
    // A last sentence of 8 characters waits 0.05 * 8 + 0.2 = 0.6 seconds.
    After(kEndDelayPerCharacter * static_cast<double>(cleared.ALyric.size()) + kEndDelay,
          {this, [end] { Bus().Sender(end); }});
}

// Runs after each stretch that plays to its end, but acts only when no sentence is left. It is the
// second way to SuccedLevel, beside the call in LevelEndData.
void GameManager::SegmentEnded() {
    if (CurrentSentence()) return;
    StopClockAsPassed();
    SuccedLevel();
}

void GameManager::StopClockAsPassed() {
    // A level that is already over keeps its surplusTime and isOver; resetting isOver here would
    // let SuccedLevel run a second time.
    if (gameState == GameState::Over) return;
    SetGameState(GameState::Over);
    isOver = false;
    surplusTime = countTimeItem->nowTime;
}

// Each call counts one second, first off the freeze and then off the clock. A frozenTime of 3
// lasts three calls, during which nowTime stands still.
void GameManager::CountdownCall(LocalDateTime) {
    if (gameState != GameState::Playing) return;
    CountdownTimeEvent& clock = *countTimeItem;
    if (clock.isFrozen)
        clock.isFrozen = --clock.frozenTime > 0;
    else
        --clock.nowTime;
    // SetCostTime adds the extra seconds back. With 90 of 100 left, a freeze of 10 gives 100 - 90
    // - 10 + 10 = 10, and after one frozen second 11, so frozen time counts as time spent.
    EventBlackboard::Ins()->SetCostTime(clock.totalTime - clock.nowTime - clock.frozenTime);
    SendClock();
    // An infinite clock goes on below zero without ending the level.
    if (clock.nowTime <= 0 && !clock.isInfinite) TimeOver();
}

void GameManager::SendClock() {
    Bus().Sender(countTimeItem);
}

void GameManager::TimeOver() {
    countTimeItem->nowTime = 0;
    SetGameState(GameState::Over);
    // Logged before the popup opens, while the blackboard still holds the values of the play that
    // ran out.
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::LevelTimeout);

    TimeOverPopupData request;
    request.SetRewards(LevelRules::RewardOf(CurrentLevel()));
    PopupHelper::Ins()->Show<TimeOverPopup>(std::move(request));
}

void GameManager::SuccedLevel() {
    // Both the end of the song's stretch and the views' call lead here; the first to arrive sets
    // isOver and the other returns.
    if (std::exchange(isOver, true)) return;
    SetGameState(GameState::Over);
    ProUsingHelper::Ins()->DisposeProp();

    // A copy, so the level stays the same below however UpdataLevelState changes the player's
    // progress.
    const LevelInfos level = CurrentLevel();
    const auto popupData = std::make_shared<PassLevelPopupData>();
    popupData->Title = GameText(kPassedTitleText);
    popupData->LevelICR = LevelRules::GetRating(&LevelRules::RowOf(level), surplusTime);
    popupData->reward = LevelRules::RewardOf(level);
    const LevelConfigle* next = LevelConfigHelper::Ins()->GetLevelConfigle(level.styleType, level.LevelId + 1);
    // Before a guide level the popup offers to go on in this scene. Otherwise, and after the last
    // level, closing it leads to the start page.
    if (next && next->IsGuide()) {
        popupData->ChangeMusic = {this, &GameManager::PlayNextLevel};
        popupData->CloseCall = {this, [] { StayForNextLevel(); }};
    } else {
        popupData->CloseCall = {this, [] { LeaveForStartPage(); }};
    }
    Bus().Sender(popupData);

    Player().LevelData.UpdataLevelState(level.styleType, LevelRules::ClearedState(level));
    Player().GameData.GetRewards();
    // An id of 0 or less means that the reward holds no postcard.
    if (popupData->reward.PostcardID > 0) {
        DebugManager::Log("获得明信片");
        PostcardHelper::SendAttainPostcard(popupData->reward.PostcardID);
    }
}

// Builds the next level on the open screen. The map is tested first, because ChangeMusic would
// only log an error and stop without one.
void GameManager::PlayNextLevel() {
    Bus().Sender(LevelLayer::RecycleTextLabels{.needDestroyRoot = false});
    if (!PlayableMap(false)) return LeaveForStartPage();
    // The new id must exist before ClickStart is logged, because that event reports it.
    EventBlackboard::Ins()->GenerateGameID();
    EventTrackingHelper::LogEventTracking(TrackingEventsEnum::ClickStart);
    // No end call: the page is open and the handlers are registered, and OpenScreen would do both
    // again.
    StartRoutine(ChangeMusic(false, nullptr));
}

void GameManager::Paused(bool isPaused) {
    DebugManager::Log(" isPaused : " + ToLogText(isPaused));
    if (isPaused) {
        SetGameState(GameState::Paused);
        // The views get the clock at once, since no ticks are counted during a pause.
        SendClock();
    } else if (gameState != GameState::Over) {
        SetGameState(GameState::Playing);
    }
}

void GameManager::PlayMusic(int start, int end, Action call) {
    AudioManager::Ins()->PlaySegmentClip(AudioClip, start, end, std::move(call));
}

void GameManager::FrozenEvent() {
    const int seconds = LevelRules::PropRow(ItemTypeEnum::Frozen).PropParameter;
    countTimeItem->isFrozen = true;
    // Freezes add up: with 4 seconds left, another 10 make 14.
    countTimeItem->frozenTime += seconds;
    // Balances the frozenTime that CountdownCall subtracts, so the cost time doesn't jump back
    // when the freeze begins.
    EventBlackboard::Ins()->SetContinueAddTime(seconds);
    SendClock();
}

void GameManager::StartGameDataHandler() {
    SetGameState(GameState::Playing);
}

void GameManager::GamePause(const SetGamePauseEvent& event) {
    Paused(event.isPause);
}

void GameManager::ChangeWordsCanHit(const ChangeWordsCanHitData& data) {
    const Ref<LevelLayer> layer = controller.layer;
    if (!layer) return;
    const auto tiles = static_cast<TouchableTiles>(data.isChange);
    // Sets the whole board first: on for All, off for anything else. The sentence or its first
    // tile is switched on afterwards, which this call would undo in the other order.
    layer->ChangeWordsRayHit(tiles == TouchableTiles::All);
    if (!CurrentSentence()) return;
    if (tiles == TouchableTiles::Sentence) layer->ChangeWordsRayHit(*CurrentSentence(), true);
    if (tiles == TouchableTiles::FirstOfSentence) layer->ChangeFirstWordRayHit(*CurrentSentence(), true);
}

void GameManager::AddGameTimerFunc(const AddGameTimeData& data) {
    EventBlackboard::Ins()->SetContinueAddTime(data.addTimes);
    // Sets the clock instead of adding to it; from the 0 that TimeOver leaves, both come to the
    // same. With 60 added to a spent 100, the cost time stays 100 - 60 + 60 = 100.
    countTimeItem->nowTime = data.addTimes;
    SendClock();
    SetGameState(GameState::Playing);
    view->GObject.As<UiComponent>()->GetChild<UiComponent>("game_time")->GetTransition("shake_addTime")->Play();
}

void GameManager::PlayFinishMusicHandler() {
    // The clip's length is in seconds and the stretch in milliseconds, so 12.5 becomes 12500.
    PlayMusic(0, AudioClip ? static_cast<int>(AudioClip->Length() * 1000) : 0);
}

void GameManager::SetLine(const MarkPenEvent& event) {
    // Removes the last line and its tween first, which is all that a clearing event needs.
    SetStopDrow();
    if (event.isClear || !line) return;
    std::vector<Vec3> points = event.path;
    // The path's own depth is replaced, so the whole line lies in one plane.
    for (Vec3& point : points) point.z = kLineDepth;
    line->Host().SetActive(true);
    line->SetPoints(std::move(points));

    const auto reveal = [line = line](float share) { line->OwnMaterial()->SetFloat(kRevealedShare, share); };
    // Hides the line until the tween's first step, since the material may still hold the share of
    // the last one.
    reveal(0);
    markpenTween = Tween::Progress(line, event.dura, reveal).SetEase(Ease::Linear);
}

void GameManager::SetStopDrow() {
    // Killed even when there is no line, and before the points go, so that no tween goes on
    // revealing an emptied line.
    markpenTween.Kill();
    if (!line) return;
    line->SetPoints({});
    line->Host().SetActive(false);
}

}  // namespace QuillonApp
