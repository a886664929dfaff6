/*
 * Explains an observed change of a holding as a choice of open bookings. Explain groups the
 * bookings that offer the same ways, then backtracks over how many of each group went which way,
 * until the goods come to nothing and the caller's power check accepts the collected moves. Only
 * then does it close the chosen ones and add their wording to the booked list. The other methods
 * prune, merge or report the open bookings, where launch 0 stands for any launch.
 */
#include "journeys/player/Ledger.h"

#include <algorithm>
#include <functional>
#include <ranges>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Kiln::Testing {
namespace {

/// Bookings that are alike in every way but their wording may stand for one another.
struct Group {
    std::vector<std::size_t> members;  ///< Indexes of the open bookings.
    // Points into an open booking, so it holds only until `open` is changed.
    const std::vector<Holding>* ways;
    bool isDue;
};

/// Keeps the search short when many bookings are open.
constexpr int kLargestSearch = 200'000;

// The word in front keeps due, lasting and passing bookings apart even when their ways agree.
std::string WaysKey(const Booking& booking) {
    std::string key = booking.isDue ? "due" : booking.lasts ? "may" : "passing";
    for (const Holding& way : booking.ways) key += " | " + way.ToString();
    return key;
}

}  // namespace

Holding& Holding::operator+=(const Holding& other) {
    acorns += other.acorns;
    power.insert(power.end(), other.power.begin(), other.power.end());
    for (const auto& [type, count] : other.items) {
        // The lookup creates a missing type at 0, and a sum of 0 is erased: HasGoods and the
        // comparison rely on no zero being stored. So 2 and -2 of an item leave no entry.
        if ((items[type] += count) == 0) items.erase(type);
    }
    return *this;
}

Holding operator-(const Holding& left, const Holding& right) {
    Holding negative{.acorns = -right.acorns};
    for (const auto& [type, count] : right.items) negative.items[type] = -count;
    return left + negative;
}

bool operator==(const Holding& left, const Holding& right) {
    return left.acorns == right.acorns && left.items == right.items && left.power == right.power;
}

std::string Holding::ToString() const {
    std::vector<std::string> parts;
    if (acorns != 0) parts.push_back(fmt::format("{:+} acorns", acorns));
    for (const auto& [type, count] : items) parts.push_back(fmt::format("{:+} of item {}", count, type));
    for (const PowerMove& move : power) parts.push_back(move.ToString());
    return parts.empty() ? "nothing" : fmt::format("{}", fmt::join(parts, ", "));
}

bool Ledger::Explain(const Holding& change, int first, int last, const PowerCheck& powerCheck) {
    std::map<std::string, Group> byKey;
    for (std::size_t index = 0; index < open.size(); ++index) {
        const Booking& booking = open[index];
        if (booking.launch != 0 && (booking.launch < first || booking.launch > last)) continue;
        Group& group = byKey.try_emplace(WaysKey(booking), Group{{}, &booking.ways, booking.isDue}).first->second;
        group.members.push_back(index);
    }
    std::vector<Group> groups;
    for (auto& [key, group] : byKey) groups.push_back(std::move(group));
    std::ranges::stable_partition(groups, &Group::isDue);

    // How many members of each group are taken, and their moves.
    std::vector<std::size_t> taken(groups.size(), 0);
    std::vector<PowerMove> moves;
    int steps = 0;
    // Decides how many of the `left` undecided members of a group go one way, then goes on with
    // the next way, and past the last way with the next group.
    const std::function<bool(std::size_t, std::size_t, std::size_t, const Holding&)> search =
        [&](std::size_t group, std::size_t way, std::size_t left, const Holding& remaining) -> bool {
        // Once the limit is passed every further call fails too, so the whole search unwinds and
        // the change counts as unexplained.
        if (++steps > kLargestSearch) return false;
        if (group == groups.size()) return !remaining.HasGoods() && powerCheck(moves);
        const Group& current = groups[group];
        if (way == current.ways->size()) {
            // Members that are still left here went no way: they stay open.
            taken[group] = current.members.size() - left;
            const std::size_t next = group + 1;
            return search(next, 0, next < groups.size() ? groups[next].members.size() : 0, remaining);
        }
        const Holding& step = (*current.ways)[way];
        for (std::size_t count = 0; count <= left; ++count) {
            // With three members, a due group tries 3, 2, 1, 0 and any other 0, 1, 2, 3, so the
            // first choice found leans towards closing what is due.
            const std::size_t chosen = current.isDue ? left - count : count;
            Holding after = remaining;
            const std::size_t movesBefore = moves.size();
            for (std::size_t i = 0; i < chosen; ++i) {
                after = after - step;
                moves.insert(moves.end(), step.power.begin(), step.power.end());
            }
            if (search(group, way + 1, left - chosen, after)) return true;
            // The branches share the moves, so a failed one must take back its own.
            moves.resize(movesBefore);
        }
        return false;
    };
    if (!search(0, 0, groups.empty() ? 0 : groups.front().members.size(), change)) return false;

    std::vector<std::size_t> closing;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const auto& members = groups[group].members;
        // The indexes were collected in ascending order, so the oldest members of a group close
        // first.
        closing.insert(closing.end(), members.begin(), members.begin() + static_cast<std::ptrdiff_t>(taken[group]));
    }
    std::ranges::sort(closing);
    for (const std::size_t index : closing) booked.push_back(open[index].what);
    // From the back, so that an erasure does not shift the indexes still to come.
    for (const std::size_t index : closing | std::views::reverse)
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void Ledger::Conclude(const std::string& what, int launch, bool isOneDue) {
    const auto matches = [&](const Booking& booking) {
        return !booking.isDue && booking.launch == launch && booking.what == what;
    };
    const auto oldest = std::ranges::find_if(open, matches);
    if (oldest == open.end()) return;
    // A copy, because the erasure below removes the original.
    Booking due = *oldest;
    // Which of them made it is not known, so the one due may have gone any of their ways.
    for (const Booking& booking : open | std::views::filter(matches)) {
        for (const Holding& way : booking.ways) {
            if (std::ranges::find(due.ways, way) == due.ways.end()) due.ways.push_back(way);
        }
    }
    std::erase_if(open, matches);
    if (!isOneDue) return;
    due.isDue = true;
    // Launch 0 lets a later launch explain it and keeps ForgetBefore from dropping it.
    due.launch = 0;
    open.push_back(std::move(due));
}

void Ledger::ForgetBefore(int launch) {
    std::erase_if(open, [&](const Booking& booking) { return booking.launch != 0 && booking.launch < launch; });
}

void Ledger::DropPassing() {
    std::erase_if(open, [](const Booking& booking) { return !booking.lasts; });
}

// The pointers hold until the ledger next changes.
std::vector<const Booking*> Ledger::Due() const {
    std::vector<const Booking*> due;
    for (const Booking& booking : open) {
        if (booking.isDue) due.push_back(&booking);
    }
    return due;
}

std::string Ledger::Describe() const {
    if (open.empty()) return "  none\n";
    std::string lines;
    for (const Booking& booking : open) {
        std::vector<std::string> ways;
        for (const Holding& way : booking.ways) ways.push_back(way.ToString());
        lines += fmt::format("  {}{}: {}\n", booking.isDue ? "due " : "", booking.what, fmt::join(ways, " or "));
    }
    return lines;
}

}  // namespace Kiln::Testing
