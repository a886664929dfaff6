#pragma once

#include <map>

#include "sandbox/Service.h"

namespace KilnSandbox {

/// Leaderboards of 50 made-up players, a few of whom are everybody's friends.
///
/// - "/v2/api/game/rank" with "game", "range" ("world" or "friend") and "periodType" ("week" or "total"):
///   {"lastUpdateTime", "ranks", "me"}. The caller is ranked among them; "ranks" holds the best 50.
class Rankings : public Service {
public:
    using ScoreSource = std::function<std::int64_t(UserId user, bool thisWeek)>;

    explicit Rankings(Context& context);

    /// Lets a game's service say what its real players have scored. Without one they have scored nothing.
    void SetScoreSource(const std::string& game, ScoreSource source);

private:
    Json Leaderboard(const Request& request) const;

    Context& context;
    std::map<std::string, ScoreSource> sources;
};

}  // namespace KilnSandbox
