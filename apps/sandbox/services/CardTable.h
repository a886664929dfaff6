#pragma once

#include <deque>

#include "sandbox/Service.h"
#include "sandbox/services/CardRules.h"

namespace KilnSandbox {

/// The card game's table, below "/api/poker/three" (see docs/zambo.md). It opens with its first visitor, and from then
/// on plays one period after another with a few simulated guests.
class CardTable : public Service {
public:
    static constexpr const char* kChannel = "poker:three";

    enum Refusal : int { kBettingClosed = 2101, kNoBetsLeft, kAlreadyBet, kNothingToRaise, kNotDealt };

    explicit CardTable(Context& context);

    /// Opens the table.
    std::int64_t CurrentPeriod();
    /// What the user has been paid for that period.
    std::int64_t PayoutOf(UserId user, std::int64_t period) const;

    // For tests.

    /// The next deal that has none yet takes these cards.
    void StackDeck(const CardRules::Hand& hand) { stackedHands.push_back(hand); }
    /// How often each result is published: 0 withholds it.
    void SetResultPublications(int count) { resultPublications = count; }
    /// From the next period on.
    void SetGuests(bool arePlaying) { hasGuests = arePlaying; }

private:
    enum class Wager { Bet, Raise };

    void Open();
    std::int64_t StartMsOf(std::int64_t period) const;
    void At(std::int64_t timeMs, std::function<void()> action);
    void BeginPeriod(std::int64_t period);
    void InviteGuests(std::int64_t period);
    void CalibrateClients();
    void Deal(std::int64_t period);
    void Publish(const char* action, const Json& content);

    Json TakeWager(const Request& request, Wager wager);
    void Book(std::int64_t period, UserId user, std::string_view pattern, std::int64_t kd, Wager wager);

    Json Snapshot(UserId user);
    std::optional<Json> HandOf(std::int64_t period) const;
    Json ResultOf(std::int64_t period) const;
    Json TimingOf(std::int64_t period) const;
    Json FieldOf(std::int64_t period) const;
    Json BettorCounts(std::int64_t period) const;
    Json StateOf(UserId user, std::int64_t period) const;
    Json UserRecord(UserId user) const;

    Context& context;
    Database& database;
    std::int64_t firstPeriod = 0;
    std::optional<std::int64_t> openedAtMs;
    std::int64_t messageCount = 0;
    std::deque<CardRules::Hand> stackedHands;
    int resultPublications = 1;
    bool hasGuests = true;
};

}  // namespace KilnSandbox
