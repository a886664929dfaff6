#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "journeys/player/Power.h"

namespace Kiln::Testing {

/// The lyric game's goods that change only when something is booked: acorns, and items by type; and what a booking
/// does to the power, which also comes back with time and so is replayed rather than summed.
struct Holding {
    /// Adds the goods, and appends the moves.
    Holding& operator+=(const Holding& other);
    friend Holding operator+(Holding left, const Holding& right) { return left += right; }
    /// Of the goods only: the moves of `left` stay, those of `right` are left out.
    friend Holding operator-(const Holding& left, const Holding& right);
    friend bool operator==(const Holding& left, const Holding& right);

    bool IsEmpty() const { return *this == Holding(); }
    bool HasGoods() const { return acorns != 0 || !items.empty(); }
    /// Such as "+600 acorns, -1 of item 3, +5 power".
    std::string ToString() const;

    std::int64_t acorns = 0;
    std::map<int, std::int64_t> items;  ///< Item type to count; never a zero.
    std::vector<PowerMove> power;
};

/// Something that changes a player's holding, in one of its `ways`.
struct Booking {
    std::string what;
    std::vector<Holding> ways;
    /// The server has done its part, or the player has seen it done: the holding must show it in the end.
    bool isDue = false;
    /// Only the launch of that number may book it; 0 for any.
    int launch = 0;
    /// False for one that is offered to the next explanation only.
    bool lasts = true;
};

/// The bookings that one player may still see. Every change of the holding has to be made of some of them, each taken
/// at most once: a change that none explain is booked twice, or comes from nowhere.
class Ledger {
public:
    void Expect(Booking booking) { open.push_back(std::move(booking)); }

    /// Whether the power moves of a choice of bookings explain what the power did meanwhile.
    using PowerCheck = std::function<bool(const std::vector<PowerMove>&)>;

    /// Closes the bookings that make up `change` in goods and whose moves pass `powerCheck`, made in the launches from
    /// `first` to `last`, preferring those that are due; false when no choice of them does, and then it closes none.
    bool Explain(const Holding& change, int first, int last, const PowerCheck& powerCheck);

    /// Drops the open bookings of that launch and wording, but makes one of them due for any later launch to show when
    /// `isOneDue`, in any of the ways that they offered.
    void Conclude(const std::string& what, int launch, bool isOneDue);

    /// Drops what only launches before that one could have booked.
    void ForgetBefore(int launch);
    /// Drops the open bookings that do not last.
    void DropPassing();

    std::vector<const Booking*> Due() const;
    /// What has been booked, oldest first.
    const std::vector<std::string>& Booked() const { return booked; }
    /// One line for each open booking, for a report.
    std::string Describe() const;

private:
    std::vector<Booking> open;
    std::vector<std::string> booked;
};

}  // namespace Kiln::Testing
