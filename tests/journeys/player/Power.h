#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace QuillonApp {
class BaseData;
}

namespace Kiln::Testing {

/// What a booking does to the lyric game's power. Moves do not add up, because power comes back with time, stops at a
/// full bar for some of them and not for others, and the order matters: `CanFollow` replays them.
struct PowerMove {
    enum class Kind {
        Gain,       ///< Bought, or a pack used: on top of a full bar as well.
        Spend,      ///< A level's entry.
        Reward,     ///< A level's power, which fills the bar at most.
        Unlimited,  ///< Minutes of unlimited power.
    };

    auto operator<=>(const PowerMove&) const = default;
    /// Such as "+5 power" or "+30 minutes of unlimited power".
    std::string ToString() const;

    Kind kind = Kind::Gain;
    std::int64_t amount = 0;
};

/// The player's power as the game holds it, at a second of the game's clock. Times are Unix seconds.
struct PowerSeen {
    static PowerSeen Of(const QuillonApp::BaseData& base, std::int64_t at);

    std::string ToString() const;

    std::int64_t power = 0;
    std::int64_t fullTime = 0;        ///< When the recovery fills the bar.
    std::int64_t unlimitedUntil = 0;  ///< In the past when there is none.
    std::int64_t at = 0;
};

/// Whether the game can have gone from `before` to `after` by making each of `moves` once, in some order and at some
/// whole seconds in between, by the rules of the economy, with the power coming back one point every `recoverUnit`
/// seconds up to a full bar. That recovery is exact: it follows from the time of full power, which a move shifts by
/// whole units, except where it fills the bar or starts from a full one, at a second that only the bounds of the clock
/// tell. Power that the clock owes but the game has yet to credit counts as credited; a move that the game would
/// refuse (an entry without the power for it) is not made.
bool CanFollow(const PowerSeen& before, const PowerSeen& after, const std::vector<PowerMove>& moves,
               std::int64_t recoverUnit);

}  // namespace Kiln::Testing
