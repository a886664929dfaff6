#pragma once

/// The ids of the game's texts. From 20 to 99 the table also has captions that only the scene names.
namespace Zambo::LanguageConfigKey {

enum : int {
    NetworkError = 1,
    CloseGame = 2,
    Reconnect = 3,
    ConfirmClose = 4,
    Confirm = 5,
    Cancel = 6,
    Bet = 7,
    Raise = 8,
    PlayersOnline = 9,  ///< "{0}" is their number.
    BettingTime = 10,   ///< "{0}" is the seconds left.
    More = 11,
    Times = 12,
    TodayEarnings = 13,
    CurrencyWon = 14,
    PointsGained = 15,
    NotJoinedSomeoneWon = 16,
    NotJoinedNobodyWon = 17,
    Reconnecting = 18,
    NoPermission = 19,

    // In the order of `PokerResultType`.
    PatternThree = 100,
    PatternStraightFlush = 101,
    PatternStraight = 102,
    PatternPair = 103,
    PatternBasic = 104,

    // In the order of the more menu's buttons.
    MenuGameRule = 130,
    MenuTodayRank = 131,
    MenuHistory = 132,
    MenuBettingRecord = 133,
    MenuLuckyLottery = 134,
    MenuCloseGame = 135,
};

}  // namespace Zambo::LanguageConfigKey
