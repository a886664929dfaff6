#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/zambo/Zambo.h"
#include "platform/base/JsonRecord.h"

// What the table's server answers and publishes. The members' names are the JSON keys.

namespace Zambo {

/// The patterns that can be bet on. Their names travel as text.
enum class PokerResultType { three = 0, straightFlush = 1, straight = 2, pair = 3, basic = 4 };
BOOST_DESCRIBE_ENUM(PokerResultType, three, straightFlush, straight, pair, basic)

inline constexpr std::array kPokerResultTypes = {PokerResultType::three, PokerResultType::straightFlush,
                                                 PokerResultType::straight, PokerResultType::pair,
                                                 PokerResultType::basic};

enum class PokerSuitType { Heart = 1, Spade = 2, Club = 3, Diamond = 4 };

/// As the server coded it, so either member may be out of range.
struct PokerCard {
    PokerSuitType suit{};
    int rank = 0;  ///< 2 to 14.
};

struct RealtimeConfig {
    std::string token;
    std::string channel;
    std::string ws;  ///< The base address, without the endpoint's path.
};
BOOST_DESCRIBE_STRUCT(RealtimeConfig, (), (token, channel, ws))

struct RealtimeTestConfig {
    std::string token;
    OrderedMap<std::string, std::string> channels;
    std::string ws;
};
BOOST_DESCRIBE_STRUCT(RealtimeTestConfig, (), (token, channels, ws))

struct User {
    std::string ToString() const;

    std::int64_t userId = 0;
    std::string nickname;  ///< Base64 in a winner's record.
    std::string portrait;  ///< A URL.
    bool isAdmin = false;
};
BOOST_DESCRIBE_STRUCT(User, (), (userId, nickname, portrait, isAdmin))

/// The timing of one period, in Unix milliseconds.
struct Invest {
    std::int64_t period = 0;
    std::int64_t start = 0;
    std::int64_t result = 0;
    std::int64_t next = 0;
};
BOOST_DESCRIBE_STRUCT(Invest, (), (period, start, result, next))

/// One amount for each pattern.
struct Cards {
    void SetData(const std::optional<Cards>& other) { *this = other.value_or(Cards()); }
    std::int64_t Of(PokerResultType type) const;

    std::int64_t three = 0;
    std::int64_t straightFlush = 0;
    std::int64_t straight = 0;
    std::int64_t pair = 0;
    std::int64_t basic = 0;
};
BOOST_DESCRIBE_STRUCT(Cards, (), (three, straightFlush, straight, pair, basic))

struct Earnings {
    std::int64_t kd = 0;
};
BOOST_DESCRIBE_STRUCT(Earnings, (), (kd))

/// One player's state in a period.
struct SelfInfo {
    std::int64_t userId = 0;
    std::int64_t kd = 0;
    std::int64_t currencies = 0;
    std::int64_t permitInvestCount = 0;  ///< Bets that may still be placed.
    Earnings earnings;                   ///< Of today.
    Cards cards;
    std::int64_t period = 0;  ///< 0 when the sender leaves it out.
};
BOOST_DESCRIBE_STRUCT(SelfInfo, (), (userId, kd, currencies, permitInvestCount, earnings, cards, period))

/// Who takes part in a period.
struct Field {
    int count = 0;
    std::vector<User> users;
};
BOOST_DESCRIBE_STRUCT(Field, (), (count, users))

struct PokerResult {
    /// None for an unknown name.
    std::optional<PokerResultType> GetPokerType() const;
    std::vector<PokerCard> GetPokerCards() const;
    std::string ToString() const;

    std::int64_t period = 0;
    std::string cardPattern;
    std::vector<int> cards;  ///< Each is suit * 100 + rank.
};
BOOST_DESCRIBE_STRUCT(PokerResult, (), (period, cardPattern, cards))

/// A winner and the amount won.
struct UserResult {
    User user;
    std::int64_t kd = 0;
};
BOOST_DESCRIBE_STRUCT(UserResult, (), (user, kd))

/// The home snapshot.
struct ThreeMainHomeResponse {
    std::optional<User> user;
    std::int64_t kd = 0;
    std::int64_t currencies = 0;
    Field field;
    std::optional<Invest> invest;
    std::optional<Invest> nextInvest;
    std::optional<PokerResult> result;  ///< Once dealt.
    std::optional<Cards> cards;         ///< Of all players.
    SelfInfo my;
};
BOOST_DESCRIBE_STRUCT(ThreeMainHomeResponse, (), (user, kd, currencies, field, invest, nextInvest, result, cards, my))

/// Someone's bet or raise.
struct ThreeInvestResponse {
    Field field;
    std::optional<Cards> cards;  ///< Of all players.
    SelfInfo my;                 ///< Of the player who bet.
};
BOOST_DESCRIBE_STRUCT(ThreeInvestResponse, (), (field, cards, my))

struct ThreeResultResponse {
    std::optional<Invest> invest;  ///< Of the next period.
    std::optional<PokerResult> result;
    std::vector<UserResult> users;  ///< The winners to show, in order.
};
BOOST_DESCRIBE_STRUCT(ThreeResultResponse, (), (invest, result, users))

/// A published result has the form of a fetched one.
using Result = ThreeResultResponse;

/// The envelope of a publication.
template <class T>
struct RealtimeMsg {
    std::string action;
    std::string client;
    std::int64_t sendTime = 0;  ///< Unix milliseconds.
    std::string msgId;
    T content;

    BOOST_DESCRIBE_CLASS(RealtimeMsg, (), (action, client, sendTime, msgId, content), (), ())
};

/// The envelope of an HTTP reply, which the host unwraps for the game.
template <class T>
struct HttpResponse {
    int errno_ = 0;
    std::string error;
    std::int64_t serverTime = 0;
    std::int64_t serverTimeMs = 0;
    bool localCacheMatch = false;
    std::string authorizeToken;
    std::string pid;
    std::string clientIp;
    T data;

    BOOST_DESCRIBE_CLASS(HttpResponse, (),
                         (errno_, error, serverTime, serverTimeMs, localCacheMatch, authorizeToken, pid, clientIp,
                          data),
                         (), ())
};

}  // namespace Zambo
