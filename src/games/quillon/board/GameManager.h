#pragma once

#include <memory>

#include "framework/extensions/DebugManager.h"
#include "games/quillon/board/LevelController.h"
#include "games/quillon/board/LevelEvents.h"
#include "games/quillon/view/ScreenEvents.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/LineRenderer.h"

namespace UISupport {
class ViewImpl;
}

namespace QuillonApp {

enum class GameState {
    Init = 0,  ///< Loading, or waiting for `StartGameDataEvent`.
    Playing = 1,
    Paused = 2,
    Over = 3,  ///< Passed, or out of time.
};

/// Plays the levels of the scene "Game": builds the board, runs the clock, judges selections and ends the level.
class GameManager : public Component {
public:
    GameState GetGameState() const { return gameState; }
    void SetGameState(GameState value);

    /// Starts the current level afresh, with `isChangeMusic` on the other song that has been fetched for it. The clock
    /// then waits to be started. Without a map or a level row it logs an error and does not call `endCall`.
    Task<> ChangeMusic(bool isChangeMusic, Action endCall);

    /// Resuming does nothing once the level is over.
    void Paused(bool isPaused);

    /// A stretch of the song, in milliseconds.
    void PlayMusic(int start, int end, Action call = nullptr);

    /// Holds the clock for the freeze prop's time.
    void FrozenEvent();

    /// Removes the marker pen's line.
    void SetStopDrow();

    /// Null before the song has loaded, and after its last sentence.
    const SentenceData* CurrentSentence() const;
    const CountdownTimeEvent& Countdown() const { return *countTimeItem; }

    Ref<LevelWord> GetFirstWordOfSentence(const SentenceData& sentence) const {
        return controller.GetSentenceFirstWord(sentence);
    }
    std::vector<Vec3> GetSentenceWorldPos(const SentenceData& sentence) const {
        return controller.GetSentenceWorld(sentence);
    }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    Ref<Kiln::AudioClip> AudioClip;
    Ref<Kiln::AudioClip> AudioClip_MouseEnter;

    /// The song's texts are ready to be shown. A level clears it before it has them converted, and sets it when nothing
    /// was asked; the host's answer sets it too, good or bad.
    static inline PerModule<bool> translateFinish;

private:
    bool LoadMusicData(bool isChangeMusic);
    void ResetClock(int levelTime, bool isInfinite);
    void BuildBoard();
    void OpenScreen();
    void Listen();
    void StopListening();

    bool EnterWord(Ref<LevelWord> word, int index);
    void CancelSelectedWord(int index);
    bool SelectedSentenceResult(const LevelLayer::Words& words);
    void SelectedSentenceSucced();
    void SegmentEnded();
    void StopClockAsPassed();

    void CountdownCall(LocalDateTime due);
    void SendClock();
    void TimeOver();
    void SuccedLevel();
    void PlayNextLevel();

    void StartGameDataHandler();
    void ChangeWordsCanHit(const ChangeWordsCanHitData& data);
    void AddGameTimerFunc(const AddGameTimeData& data);
    void SetLine(const MarkPenEvent& event);
    void PlayFinishMusicHandler();
    void GamePause(const SetGamePauseEvent& event);

    Ref<LineRenderer> line;
    Ref<LevelLayer> _layerTemplate;

    GameState gameState = GameState::Init;
    LevelController controller;
    Ref<ViewImpl> view;
    std::shared_ptr<MusicData> curData;
    std::shared_ptr<CountdownTimeEvent> countTimeItem = std::make_shared<CountdownTimeEvent>();
    Tween markpenTween;
    int curLevel = 1;     ///< The current sentence's number.
    int surplusTime = 0;  ///< What the clock showed at the last sentence.
    bool isOver = false;  ///< The level has been counted as passed.

    KILN_FIELDS(GameManager, Component, line, _layerTemplate)
};

}  // namespace QuillonApp
