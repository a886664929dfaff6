/*
 * Decides whether one sight of a player's power can turn into a later one through a given list of
 * gains, spends, rewards and unlimited grants, when the second and order of the moves are unknown.
 * CanFollow settles the unlimited time first, then has Reach step from the earlier second to the
 * later one, recovering before moving. Reach keeps the possible powers by the moves still left:
 * points at or above a full bar, and below it the time at which the bar will be full, held as
 * merged ranges. The later sight is accepted if it is among the possibilities with no move left.
 */
#include "journeys/player/Power.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "games/quillon/data/UserData.h"

namespace Kiln::Testing {
namespace {

using Kind = PowerMove::Kind;

constexpr std::int64_t kFull = QuillonApp::kFullPower;
constexpr std::int64_t kMost = QuillonApp::kMostPower;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 2;

/// Disjoint ranges of whole numbers, none touching another.
class Ranges {
public:
    using Range = std::pair<std::int64_t, std::int64_t>;

    /// Adds [low, high], and gives the parts of it that were not in yet.
    std::vector<Range> Add(std::int64_t low, std::int64_t high) {
        // With [5, 7] held, adding [3, 9] gives back [3, 4] and [8, 9] and leaves the single range
        // [3, 9].
        std::vector<Range> fresh;
        std::int64_t cursor = low;
        auto range = ranges.upper_bound(low);
        // The range that starts at or before low may still reach into the new one, so the walk
        // begins there.
        if (range != ranges.begin()) --range;
        for (; range != ranges.end() && range->first <= high && cursor <= high; ++range) {
            if (range->second < cursor) continue;
            if (range->first > cursor) fresh.emplace_back(cursor, range->first - 1);
            cursor = std::max(cursor, range->second + 1);
        }
        if (cursor <= high) fresh.emplace_back(cursor, high);
        // Inserting waits until the walk is over, because Insert erases and merges the ranges that
        // the walk reads.
        for (const auto& [from, to] : fresh) Insert(from, to);
        return fresh;
    }

    /// Takes out what lies at or below `limit`; whether there was any.
    bool TakeUpTo(std::int64_t limit) {
        bool any = false;
        while (!ranges.empty() && ranges.begin()->first <= limit) {
            any = true;
            const auto [low, high] = *ranges.begin();
            ranges.erase(ranges.begin());
            // A range that straddles the limit keeps its later part: [5, 9] taken up to 7 leaves
            // [8, 9].
            if (high > limit) ranges.emplace(limit + 1, high);
        }
        return any;
    }

    bool Contains(std::int64_t value) const {
        const auto range = ranges.upper_bound(value);
        return range != ranges.begin() && std::prev(range)->second >= value;
    }

    const std::map<std::int64_t, std::int64_t>& Get() const { return ranges; }

private:
    void Insert(std::int64_t low, std::int64_t high) {
        auto next = ranges.lower_bound(low);
        if (next != ranges.begin()) {
            const auto previous = std::prev(next);
            // The - 1 also joins ranges that merely touch, so [1, 4] and [5, 6] become [1, 6].
            if (previous->second >= low - 1) {
                low = previous->first;
                high = std::max(high, previous->second);
                ranges.erase(previous);
            }
        }
        // Looked up again, since low may have moved down and the earlier iterator may be the one
        // to erase next. The new range can swallow several later ones.
        for (next = ranges.lower_bound(low); next != ranges.end() && next->first <= high + 1;) {
            high = std::max(high, next->second);
            next = ranges.erase(next);
        }
        ranges.emplace(low, high);
    }

    std::map<std::int64_t, std::int64_t> ranges;  ///< Low to high.
};

/// Power at a full bar or above it, or the times of full power while below it.
struct Piece {
    bool isFull = false;
    std::int64_t low = 0;  ///< The power when full.
    // The last time of full power in the range; not read for a full piece.
    std::int64_t high = 0;
};

/// The moves still to make, as a count for each distinct move.
using Left = std::vector<int>;

/// Whatever the game may hold at a second, by the moves it has left to make.
class Reach {
public:
    // A position in Left counts the move at the same position in `moves`, so the two must have the
    // same length and order. The unit has to be at least 1, as Missing divides by it.
    Reach(std::vector<PowerMove> moves, std::int64_t unit) : moves(std::move(moves)), unit(unit) {}

    // Records a piece and hands on to `fresh` just the part not held before, so that different
    // orders of moves leading to the same power are followed once within a second.
    void Add(const Left& left, Piece piece, std::vector<std::pair<Left, Piece>>* fresh = nullptr) {
        Held& held = states[left];
        if (piece.isFull) {
            if (held.full.insert(piece.low).second && fresh) fresh->emplace_back(left, piece);
            return;
        }
        for (const auto& [low, high] : held.below.Add(piece.low, piece.high)) {
            if (fresh) fresh->emplace_back(left, Piece{.low = low, .high = high});
        }
    }

    /// The bar fills by itself once its time has come.
    void Recover(std::int64_t now) {
        for (auto& [left, held] : states) {
            if (held.below.TakeUpTo(now)) held.full.insert(kFull);
        }
    }

    /// Makes any of the moves left at this second, in any order.
    void MoveAt(std::int64_t now) {
        // The starting pieces are gathered before any move is made, because Add puts new entries
        // into the states being walked. Nothing is removed from them, so making no move at this
        // second stays possible.
        std::vector<std::pair<Left, Piece>> work;
        for (const auto& [left, held] : states) {
            if (std::ranges::all_of(left, [](int count) { return count == 0; })) continue;
            for (const std::int64_t power : held.full) work.emplace_back(left, Piece{.isFull = true, .low = power});
            for (const auto& [low, high] : held.below.Get()) work.emplace_back(left, Piece{.low = low, .high = high});
        }
        while (!work.empty()) {
            // A copy, since the entry is popped at once and Add may grow the list underneath.
            const auto [left, piece] = work.back();
            work.pop_back();
            for (std::size_t move = 0; move < moves.size(); ++move) {
                if (left[move] == 0) continue;
                Left after = left;
                --after[move];
                // A move that cannot be made gives no result, which ends this order only; the
                // piece it started from stays and may afford the move at a later second.
                for (const Piece& result : Apply(moves[move], piece, now)) Add(after, Normal(result, now), &work);
            }
        }
    }

    bool Holds(const Left& left, const Piece& piece) const {
        const auto found = states.find(left);
        if (found == states.end()) return false;
        return piece.isFull ? found->second.full.contains(piece.low) : found->second.below.Contains(piece.low);
    }

private:
    struct Held {
        std::set<std::int64_t> full;
        Ranges below;
    };

    /// Seconds of recovery until full, in whole units: the points missing.
    std::int64_t Missing(std::int64_t fullTime, std::int64_t now) const { return (fullTime - now + unit - 1) / unit; }

    Piece Normal(Piece piece, std::int64_t now) const {
        if (!piece.isFull && piece.low <= now) return {.isFull = true, .low = kFull};
        return piece;
    }

    // Gives what one move makes of a piece at `now`, split where part of a range reaches a full
    // bar and part does not. Relies on Recover having run for this second, so that the times below
    // a full bar are later than `now`.
    std::vector<Piece> Apply(const PowerMove& move, const Piece& piece, std::int64_t now) const {
        if (move.kind == Kind::Unlimited) return {piece};
        if (piece.isFull) {
            const std::int64_t power = piece.low;
            switch (move.kind) {
                case Kind::Gain: return {{.isFull = true, .low = std::min(power + move.amount, kMost)}};
                case Kind::Reward: return {piece};
                case Kind::Spend: {
                    if (power < move.amount) return {};
                    const std::int64_t left = power - move.amount;
                    if (left >= kFull) return {{.isFull = true, .low = left}};
                    // Recovery starts at the spend: one point above full, a spend of 3 leaves 2
                    // missing, full again after 2 units.
                    const std::int64_t fullTime = now + (kFull - left) * unit;
                    return {{.low = fullTime, .high = fullTime}};
                }
                case Kind::Unlimited: break;
            }
            return {};
        }
        // Below a full bar every time of full power lies ahead, so the power that each stands for is known.
        std::vector<Piece> results;
        // The last time in the piece at which no more than `points` are missing.
        const auto split = [&](std::int64_t points) { return std::min(piece.high, now + points * unit); };
        switch (move.kind) {
            case Kind::Gain: {
                // At second 100 with a unit of 10, a gain of 2 splits [115, 125] at 120. Times up
                // to 120 miss 2 points and end at exactly kFull; [121, 125] moves 20 seconds
                // earlier, to [101, 105].
                const std::int64_t filling = split(move.amount);
                for (std::int64_t missing = Missing(piece.low, now);
                     piece.low <= filling && missing <= Missing(filling, now); ++missing)
                    results.push_back({.isFull = true, .low = kFull - missing + move.amount});
                if (filling < piece.high)
                    results.push_back({.low = std::max(piece.low, filling + 1) - move.amount * unit,
                                       .high = piece.high - move.amount * unit});
                break;
            }
            case Kind::Reward: {
                // Split like a gain, but what would go past the bar is lost, so the filled part is
                // one single power.
                const std::int64_t filling = split(move.amount);
                if (piece.low <= filling) results.push_back({.isFull = true, .low = kFull});
                if (filling < piece.high)
                    results.push_back({.low = std::max(piece.low, filling + 1) - move.amount * unit,
                                       .high = piece.high - move.amount * unit});
                break;
            }
            case Kind::Spend: {
                // A spend needs its amount in hand, so at most kFull - amount points may be
                // missing; later times in the range are dropped.
                const std::int64_t affordable = split(kFull - move.amount);
                if (piece.low <= affordable)
                    results.push_back({.low = piece.low + move.amount * unit, .high = affordable + move.amount * unit});
                break;
            }
            case Kind::Unlimited: break;
        }
        return results;
    }

    std::vector<PowerMove> moves;
    std::int64_t unit;
    std::map<Left, Held> states;
};

Piece PieceOf(const PowerSeen& seen) {
    // A bar whose time has come counts as full even if the power seen is still lower. Below that,
    // the time of full power alone stands for the state.
    if (seen.power >= kFull || seen.fullTime <= seen.at) return {.isFull = true, .low = std::max(seen.power, kFull)};
    return {.low = seen.fullTime, .high = seen.fullTime};
}

/// Each grant runs from the end of the unlimited power, or from the second of the grant when it had ended.
bool UnlimitedCanFollow(const PowerSeen& before, const PowerSeen& after, const std::vector<PowerMove>& moves) {
    const auto lasting = [](const PowerSeen& seen) {
        return seen.unlimitedUntil > seen.at ? seen.unlimitedUntil : kNone;
    };
    // The bounds of the end time: `low` takes the grants as made at the first sight, `high` at the
    // second. From 100 to 160 with nothing running, one minute granted may end anywhere from 160
    // to 220.
    std::int64_t low = lasting(before);
    std::int64_t high = low;
    bool isGranted = false;
    for (const PowerMove& move : moves) {
        if (move.kind != Kind::Unlimited) continue;
        isGranted = true;
        low = std::max(low, before.at) + move.amount * kSecondsPerMinute;
        high = std::max(high, after.at) + move.amount * kSecondsPerMinute;
    }
    const std::int64_t seen = lasting(after);
    if (!isGranted) return seen == (low > after.at ? low : kNone);
    // No unlimited power at the later sight fits only if the earliest possible end has already
    // passed.
    return seen == kNone ? low <= after.at : low <= seen && seen <= high;
}

}  // namespace

std::string PowerMove::ToString() const {
    switch (kind) {
        case Kind::Gain: return fmt::format("+{} power", amount);
        case Kind::Spend: return fmt::format("-{} power", amount);
        case Kind::Reward: return fmt::format("+{} power up to a full bar", amount);
        case Kind::Unlimited: return fmt::format("+{} minutes of unlimited power", amount);
    }
    return {};
}

PowerSeen PowerSeen::Of(const QuillonApp::BaseData& base, std::int64_t at) {
    return {.power = base.PowerN,
            .fullTime = base.GetRecoveryPowerTime(),
            .unlimitedUntil = base.GetPowerInfinite(),
            .at = at};
}

std::string PowerSeen::ToString() const {
    std::string text = fmt::format("{} power", power);
    if (power < kFull) text += fmt::format(", full in {} s", fullTime - at);
    if (unlimitedUntil > at) text += fmt::format(", unlimited for {} s", unlimitedUntil - at);
    return text;
}

// Tries the moves at each second between the sights, both included, so the work grows with the
// time between them when there are moves of points.
bool CanFollow(const PowerSeen& before, const PowerSeen& after, const std::vector<PowerMove>& moves,
               std::int64_t recoverUnit) {
    if (after.at < before.at || !UnlimitedCanFollow(before, after, moves)) return false;
    std::vector<PowerMove> distinct;
    for (const PowerMove& move : moves) {
        if (move.kind != Kind::Unlimited) distinct.push_back(move);
    }
    std::ranges::sort(distinct);
    // Equal moves share one count, as swapping them changes nothing: two spends of 5 and a gain of
    // 3 give two positions, with counts 2 and 1 in sorted order.
    Left left;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        if (i == 0 || distinct[i] != distinct[i - 1])
            left.push_back(1);
        else
            ++left.back();
    }
    const auto [end, last] = std::ranges::unique(distinct);
    distinct.erase(end, last);

    // With no unit the bar refills at once; a unit of one second then models that the same way.
    Reach reach(distinct, std::max<std::int64_t>(recoverUnit, 1));
    reach.Add(left, PieceOf(before));
    const Left done(left.size(), 0);
    for (std::int64_t now = before.at;; ++now) {
        if (recoverUnit <= 0) reach.Recover(std::numeric_limits<std::int64_t>::max());
        // Has to come before MoveAt, which expects times that have passed to be turned into a full
        // bar.
        reach.Recover(now);
        // With no points to move, only recovery matters, and one step to the last second covers
        // it.
        if (distinct.empty()) {
            reach.Recover(after.at);
            break;
        }
        reach.MoveAt(now);
        if (now == after.at) break;
    }
    // Spends at the last second may have left the bar short again, and without a unit it refills
    // before it is compared.
    if (recoverUnit <= 0) reach.Recover(std::numeric_limits<std::int64_t>::max());
    return reach.Holds(done, PieceOf(after));
}

}  // namespace Kiln::Testing
