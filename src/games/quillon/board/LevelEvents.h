#pragma once

#include <string>
#include <vector>

#include "games/quillon/data/GameEnums.h"
#include "games/quillon/maps/MusicData.h"
#include "games/quillon/view/ViewEvents.h"
#include "platform/engine/scene/Math.h"

// The payloads between the level in play and its screens. Sentences are numbered from 1.

namespace QuillonApp {

/// Starts the level's clock. Sent without a record.
struct StartGameDataEvent : IEventListenerData {};

struct SetGamePauseEvent : IEventListenerData {
    bool isPause = false;
};

/// Sets the clock, which has run out, and plays on.
struct AddGameTimeData : IEventListenerData {
    int addTimes = 0;  ///< Seconds.
};

/// Draws or removes the marker pen's line.
struct MarkPenEvent : IEventListenerData {
    bool isClear = false;
    float dura = 0;          ///< Seconds that the line takes to appear.
    std::vector<Vec3> path;  ///< World positions.
};

/// The board has been built from a map.
struct GameViewDataEvent : IEventListenerData {
    int totalTime = 0;
    int curLevel = 1;  ///< The current sentence.
    std::string musicName;
    std::string SingerName;
    int SentenceCount = 0;
    SentenceData curSentence;
};

struct GameSentenceEvent : IEventListenerData {
    int LevelId = 1;  ///< The sentence that has become current.
    SentenceData sentence;
};

struct ItemUnlockData : IEventListenerData {
    ItemTypeEnum itemType = ItemTypeEnum::None;
    bool isUnlock = false;
};

/// The prop's tutorial is about to show its own copy of the button.
struct GuideHideItemEvent : IEventListenerData {
    ItemTypeEnum itemType = ItemTypeEnum::None;
};

/// A level is about to begin: the screen teaches a prop that is due, or starts the clock.
struct GuideGameItemData : IEventListenerData {
    bool isGuide = false;
};

/// A new player's cleared sentence has left the board.
struct GuideGameLevelData : IEventListenerData {
    bool isGuide = true;
};

/// The last sentence has been cleared.
struct LevelEndData : IEventListenerData {
    Action Call;  ///< Goes on to the rewards without waiting for the song.
};

struct ShowNiewGuideData : IEventListenerData {
    int Guide = 0;
};

/// What the question slot of that number shows while no tile is selected for it.
inline LyricGameData IdleSlot(const Lyric& character, int number) {
    return {{character.ID},
            character.Hidden ? LyricGameDataResultTips::Hide : LyricGameDataResultTips::Show,
            number,
            character.Position,
            character.Context};
}

/// The values of `ChangeWordsCanHitData::isChange`.
enum class TouchableTiles { None = -1, All = 0, Sentence = 1, FirstOfSentence = 2 };

inline void AllowTouches(TouchableTiles tiles) {
    DataEventListener::Hander()->Sender(ChangeWordsCanHitData{.isChange = static_cast<int>(tiles)});
}

}  // namespace QuillonApp
