/*
 * Makes a play's id and words its progress, where 3 of 8 sentences give "37.5%".
 */
#include "games/quillon/analytics/EventBlackboard.h"

#include "platform/base/Random.h"

namespace QuillonApp {

void EventBlackboard::GenerateGameID() {
    gameId = Random::Guid();
}

std::string EventBlackboard::GetElimanateProgress() const {
    // A total of 0 gives "0%" instead of a division by zero.
    const float percent =
        totalQuillo > 0 ? static_cast<float>(eliminateQuillo * 100) / static_cast<float>(totalQuillo) : 0;
    return fmt::format("{:.7g}%", percent);
}

}  // namespace QuillonApp
