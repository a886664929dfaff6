#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/quillon/data/UserData.h"
#include "host/Driver.h"
#include "journeys/player/Ledger.h"
#include "sandbox/Sandbox.h"

namespace Kiln::Testing {

/// The accounts of the lyric game's players, kept by a player who looks at the screen and the servers' records. Each
/// purchase, level reward and postcard gift has to reach the player's holding exactly once, and nothing else may
/// change it. The screen decides what a tap may book; the servers, what is due.
class LyricBooks {
public:
    /// Starts the accounts of a player whose record the server holds before play. Call it before the game is played.
    void Open(KilnSandbox::Sandbox& sandbox, int user, const QuillonApp::UserData& start);

    /// Counts the deliveries of won postcards.
    void NoteRequest(const KilnSandbox::LoggedRequest& request);

    /// What a tap at `at` may book for the player of that launch, judged by what `screen` shows.
    void NoteTap(const std::vector<KilnHost::ScreenObject>& screen, KilnHost::Point at, int user, int launch);

    /// Takes in what the servers have booked and what the game holds, when it shows a player's record, and explains
    /// the change since the last look. Gives what is wrong, or nothing.
    std::string Check(KilnSandbox::Sandbox& sandbox, KilnHost::Driver& driver, int launch);

    /// Whether the server's copy of the key items holds the power that the game shows, when it shows a player. Gives
    /// what is wrong, or nothing.
    std::string CheckServerPower(KilnSandbox::Sandbox& sandbox, KilnHost::Driver& driver);

    /// To be called once every player has had a launch after the last faults: whatever is due has to have been
    /// booked, every won postcard has to have reached the server once, also when a delivery lost its answer, and no
    /// sale may have gone without a tap.
    std::string Settle(KilnSandbox::Sandbox& sandbox);

    /// Whether the game, when it shows a player, has a won postcard still to deliver.
    static bool HasPostcardsToSend();

    std::set<int> Players() const;
    /// What each player has been booked, counted by kind, for a trace.
    std::string Summary() const;

private:
    /// Where a player stands, as the test has seen it last.
    struct Standing {
        Holding holding;
        std::map<QuillonApp::StyleType, QuillonApp::LevelInfos> levels;
    };

    struct Account {
        Ledger ledger;
        Standing last;
        /// The launch in which `last` was seen.
        int lastLaunch = 0;
        std::string lastScene;
        /// Level entries booked since the start page was last seen to open a level.
        int entriesPaid = 0;
        /// The power when it was last explained, and the moves of the bookings taken since, which a power still in
        /// flight kept from being checked.
        PowerSeen power;
        std::vector<PowerMove> unchecked;
        int offersTapped = 0;
        int sales = 0;
        std::map<std::int64_t, int> postcardsWon;
        std::map<std::int64_t, int> deliveries;
    };

    void TakeServerRecords(KilnSandbox::Sandbox& sandbox);
    void ExpectLevelRewards(Account& account, const Standing& now);

    std::map<int, Account> accounts;
    /// The postcards of the catalogue, and the series, with their gifts.
    std::map<std::int64_t, Holding> postcardGifts;
    std::map<std::int64_t, Holding> seriesGifts;
    std::int64_t salesSeen = 0;
    std::int64_t seriesGiftsSeen = 0;
    std::int64_t copiesBeforePlay = 0;
    std::set<std::int64_t> sharesSeen;
};

}  // namespace Kiln::Testing
