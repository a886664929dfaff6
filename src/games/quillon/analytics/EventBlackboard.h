#pragma once

#include "games/quillon/view/MonoSingle.h"

namespace QuillonApp {

/// What the screens note down for analytics and for each other.
class EventBlackboard : public MonoSingle<EventBlackboard> {
public:
    /// Begins a new play of a level.
    void GenerateGameID();

    /// Seconds that the countdown has run; the time that was added to it counts too.
    void SetCostTime(int seconds) { costTime = seconds + continueAdd; }
    /// Adds up; a negative value starts over.
    void SetContinueAddTime(int seconds) { continueAdd = seconds < 0 ? 0 : continueAdd + seconds; }
    void SetTotalSentence(int count) { totalQuillo = count; }
    void SetEliminateSentence(int count) { eliminateQuillo = count; }
    /// "50%", "33.33333%".
    std::string GetElimanateProgress() const;

    void SetPopupType(const ComponentType* type) { popupType = type; }
    template <class T>
    bool IsPopup() const {
        return popupType == &ComponentType::Of<T>();
    }

    void SetEnterPostcard(std::int64_t postcardId) { enterGamePostcardId = postcardId; }

    /// Automated tests drive the game through the embedding surface, so there is nothing to attach but the flag.
    void AddAutoTestAgent() { isAutoTest = true; }

    std::string gameId;
    int costTime = 0;
    int continueAdd = 0;
    int totalQuillo = 0;
    int eliminateQuillo = 0;
    /// The content of the popup that is open; null when none is.
    const ComponentType* popupType = nullptr;
    /// The postcard with which the host opened the game, or 0.
    std::int64_t enterGamePostcardId = 0;
    bool isAutoTest = false;
};

}  // namespace QuillonApp
