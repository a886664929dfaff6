#include "sandbox/services/CardTable.h"

#include <fmt/format.h>

#include <algorithm>

#include "sandbox/Credentials.h"
#include "sandbox/Database.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Channels.h"

namespace KilnSandbox {
namespace {

constexpr std::int64_t kPeriodMs = 70'000;
constexpr std::int64_t kBettingMs = 60'000;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr double kCalibrationSeconds = 10;

constexpr std::int64_t kPeriodBeforeTheFirst = 1000;
constexpr int kBetsInAPeriod = 2;
constexpr std::int64_t kLargestStake = 1'000'000;
constexpr int kListedPlayers = 3;
constexpr int kPortraitCount = 12;

/// Guests have ids that no login can have, and play without a purse.
constexpr std::array kGuestNames = {"阿橙", "小滿", "Juniper", "山間茶館", "Otto 🎲", "晚風", "好運連連", "Mika"};
constexpr std::array<std::int64_t, 5> kGuestStakes = {50, 100, 200, 500, 1000};
/// How readily guests choose each of the patterns.
constexpr std::array<double, 5> kGuestTaste = {1, 1, 2, 4, 5};
constexpr double kGuestAttendance = 0.75;
constexpr std::int64_t kEarliestGuestMs = 2000;
constexpr std::int64_t kLatestGuestMs = 50'000;

bool IsGuest(UserId user) {
    return user < 0;
}

std::string NicknameOf(UserId user) {
    return IsGuest(user) ? kGuestNames.at(static_cast<std::size_t>(-user - 1)) : fmt::format("玩家{}", user);
}

/// One member for each pattern, from rows of "pattern" and "amount".
Json ByPattern(const std::vector<Json>& rows) {
    Json amounts;
    for (const auto& pattern : CardRules::kPatterns) amounts[std::string(pattern.name)] = 0;
    for (const Json& row : rows) amounts[row.at("pattern").get<std::string>()] = row.at("amount");
    return amounts;
}

}  // namespace

CardTable::CardTable(Context& context) : context(context), database(context.GetDatabase()) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS card_periods (period INTEGER PRIMARY KEY, cards TEXT, pattern TEXT, day INTEGER);
        CREATE TABLE IF NOT EXISTS card_bets (period INTEGER NOT NULL, user INTEGER NOT NULL, pattern TEXT NOT NULL,
                                              kd INTEGER NOT NULL, payout INTEGER NOT NULL DEFAULT 0,
                                              UNIQUE (period, user, pattern)))");
    // Stakes that were on the table when the sandbox last stopped still get their deal.
    for (const Json& row : database.Rows("SELECT period FROM card_periods WHERE cards IS NULL")) Deal(row.at("period"));

    const std::string site = context.GetAddresses().https;
    const std::string siteOfEnvironment = site + "/zambo/{0}";
    context.Settings()["zambo"] = {{"webHost", siteOfEnvironment},
                                   {"drawHosts", {{"release", site}, {"audit", site}, {"other", siteOfEnvironment}}}};

    context.Api("/api/poker/three/conf", [&context](const Request& request) {
        const Json realtime = {
            {"token", context.TokenFor(request.user)}, {"channel", kChannel}, {"ws", context.GetAddresses().wss}};
        return Json{{"realtime", realtime}};
    });
    context.Api("/api/poker/three", [this](const Request& request) { return Snapshot(request.user); });
    context.Api("/api/poker/three/period/result",
                [this](const Request& request) { return ResultOf(request.Integer("period")); });
    context.Api("/api/poker/three/invest", [this](const Request& request) { return TakeWager(request, Wager::Bet); });
    context.Api("/api/poker/three/invest/increase",
                [this](const Request& request) { return TakeWager(request, Wager::Raise); });
}

std::int64_t CardTable::CurrentPeriod() {
    if (!openedAtMs) Open();
    return firstPeriod + (context.NowMs() - *openedAtMs) / kPeriodMs;
}

void CardTable::Open() {
    const Json last =
        *database.Row("SELECT COALESCE(MAX(period), ?) AS period FROM card_periods", kPeriodBeforeTheFirst);
    firstPeriod = last.at("period").get<std::int64_t>() + 1;
    openedAtMs = context.NowMs();
    // Not inside this call: a refusal of the request that opened the table would undo its writes.
    context.After(0, [this] { BeginPeriod(firstPeriod); });
    CalibrateClients();
}

std::int64_t CardTable::StartMsOf(std::int64_t period) const {
    return openedAtMs.value_or(context.NowMs()) + (period - firstPeriod) * kPeriodMs;
}

void CardTable::At(std::int64_t timeMs, std::function<void()> action) {
    context.After(static_cast<double>(timeMs) / 1000 - context.Now(), std::move(action));
}

void CardTable::BeginPeriod(std::int64_t period) {
    At(StartMsOf(period + 1), [this, period] { BeginPeriod(period + 1); });
    At(StartMsOf(period) + kBettingMs, [this, period] {
        Deal(period);
        for (int i = 0; i < resultPublications; ++i) Publish("pokerThreeResult", ResultOf(period));
    });
    database.Run("INSERT OR IGNORE INTO card_periods (period) VALUES (?)", period);
    if (hasGuests) InviteGuests(period);
}

void CardTable::InviteGuests(std::int64_t period) {
    std::mt19937_64& random = context.Random();
    for (UserId guest = -1; guest >= -std::ssize(kGuestNames); --guest) {
        if (!std::bernoulli_distribution(kGuestAttendance)(random)) continue;
        const auto choice = std::discrete_distribution<std::size_t>(kGuestTaste.begin(), kGuestTaste.end())(random);
        const std::int64_t stake = kGuestStakes.at(random() % kGuestStakes.size());
        At(StartMsOf(period) + std::uniform_int_distribution(kEarliestGuestMs, kLatestGuestMs)(random),
           [=, this] { Book(period, guest, CardRules::kPatterns.at(choice).name, stake, Wager::Bet); });
    }
}

void CardTable::CalibrateClients() {
    context.After(kCalibrationSeconds, [this] { CalibrateClients(); });
    Publish("pokerThreeTimeCalibration", {{"serverTime", context.NowMs() / 1000}});
}

void CardTable::Deal(std::int64_t period) {
    const CardRules::Hand hand = stackedHands.empty() ? CardRules::Draw(context.Random()) : stackedHands.front();
    if (!stackedHands.empty()) stackedHands.pop_front();
    const CardRules::Pattern& pattern = CardRules::PatternOf(hand);

    database.Transaction([&] {
        database.Run("UPDATE card_periods SET cards = ?, pattern = ?, day = ? WHERE period = ?", hand, pattern.name,
                     context.NowMs() / kDayMs, period);
        database.Run("UPDATE card_bets SET payout = kd * ? WHERE period = ? AND pattern = ?", pattern.multiplier,
                     period, pattern.name);
        for (const Json& win :
             database.Rows("SELECT user, payout FROM card_bets WHERE period = ? AND payout > 0", period))
            if (!IsGuest(win.at("user"))) context.Get<Accounts>().Credit(win.at("user"), win.at("payout"));
    });
}

void CardTable::Publish(const char* action, const Json& content) {
    context.Get<Channels>().Publish(kChannel, {{"action", action},
                                               {"client", "table"},
                                               {"sendTime", context.NowMs()},
                                               {"msgId", std::to_string(++messageCount)},
                                               {"content", content}});
}

Json CardTable::TakeWager(const Request& request, Wager wager) {
    const std::string pattern = request.Text("cardPattern");
    const std::int64_t kd = request.Integer("kd");
    if (!CardRules::FindPattern(pattern)) throw ApiError(kBadParameter, "no such pattern");

    const std::int64_t period = CurrentPeriod();
    if (context.NowMs() >= StartMsOf(period) + kBettingMs || HandOf(period))
        throw ApiError(kBettingClosed, "betting has closed");

    const Json state = StateOf(request.user, period);
    const std::int64_t staked = state.at("cards").at(pattern);
    if (wager == Wager::Raise && staked == 0) throw ApiError(kNothingToRaise, "there is no bet to raise");
    if (wager == Wager::Bet && staked > 0) throw ApiError(kAlreadyBet, "this pattern has your bet already");
    if (wager == Wager::Bet && state.at("permitInvestCount") <= 0)
        throw ApiError(kNoBetsLeft, "no bets left this round");
    if (kd <= 0 || kd > kLargestStake - staked) throw ApiError(kBadParameter, "stake out of range");

    const std::int64_t gold = context.Get<Accounts>().Debit(request.user, kd);
    Book(period, request.user, pattern, kd, wager);
    return {{"gold", gold}};
}

void CardTable::Book(std::int64_t period, UserId user, std::string_view pattern, std::int64_t kd, Wager wager) {
    database.Run(
        "INSERT INTO card_bets (period, user, pattern, kd) VALUES (?, ?, ?, ?) "
        "ON CONFLICT DO UPDATE SET kd = kd + excluded.kd",
        period, user, pattern, kd);
    const Json bettor = StateOf(user, period);
    if (wager == Wager::Raise) return Publish("pokerThreeIncreaseInvest", {{"my", bettor}});
    Publish("pokerThreeInvest", {{"field", FieldOf(period)}, {"cards", BettorCounts(period)}, {"my", bettor}});
}

std::int64_t CardTable::PayoutOf(UserId user, std::int64_t period) const {
    return database
        .Row("SELECT COALESCE(SUM(payout), 0) AS kd FROM card_bets WHERE period = ? AND user = ?", period, user)
        ->at("kd");
}

Json CardTable::Snapshot(UserId user) {
    const std::int64_t period = CurrentPeriod();
    const std::int64_t gold = context.Get<Accounts>().Gold(user);
    Json snapshot = {{"user", UserRecord(user)},
                     {"kd", gold},
                     {"currencies", gold},
                     {"field", FieldOf(period)},
                     {"invest", TimingOf(period)},
                     {"nextInvest", TimingOf(period + 1)},
                     {"cards", BettorCounts(period)},
                     {"my", StateOf(user, period)}};
    if (const auto hand = HandOf(period)) snapshot["result"] = *hand;
    return snapshot;
}

std::optional<Json> CardTable::HandOf(std::int64_t period) const {
    const auto row =
        database.Row("SELECT cards, pattern FROM card_periods WHERE period = ? AND cards NOT NULL", period);
    if (!row) return std::nullopt;
    return std::optional<Json>(std::in_place, Json{{"period", period},
                                                   {"cardPattern", row->at("pattern")},
                                                   {"cards", Json::parse(row->at("cards").get<std::string>())}});
}

Json CardTable::ResultOf(std::int64_t period) const {
    const auto hand = HandOf(period);
    if (!hand) throw ApiError(kNotDealt, "that period has not been dealt");

    Json winners = Json::array();
    for (const Json& win : database.Rows(
             "SELECT user, payout FROM card_bets WHERE period = ? AND payout > 0 ORDER BY payout DESC, rowid LIMIT ?",
             period, kListedPlayers)) {
        Json user = UserRecord(win.at("user"));
        user["nickname"] = ToBase64Url(NicknameOf(win.at("user")));
        winners.push_back({{"user", user}, {"kd", win.at("payout")}});
    }
    return {{"invest", TimingOf(period + 1)}, {"result", *hand}, {"users", winners}};
}

Json CardTable::TimingOf(std::int64_t period) const {
    const std::int64_t start = StartMsOf(period);
    return {{"period", period}, {"start", start}, {"result", start + kBettingMs}, {"next", start + kPeriodMs}};
}

/// The latest to join come first.
Json CardTable::FieldOf(std::int64_t period) const {
    const std::vector<Json> players =
        database.Rows("SELECT user FROM card_bets WHERE period = ? GROUP BY user ORDER BY MIN(rowid) DESC", period);
    Json users = Json::array();
    for (const Json& player : players)
        if (std::ssize(users) < kListedPlayers) users.push_back(UserRecord(player.at("user")));
    return {{"count", players.size()}, {"users", users}};
}

Json CardTable::BettorCounts(std::int64_t period) const {
    return ByPattern(
        database.Rows("SELECT pattern, COUNT(*) AS amount FROM card_bets WHERE period = ? GROUP BY pattern", period));
}

/// Everyone on the channel gets to see it, so it leaves out the purse.
Json CardTable::StateOf(UserId user, std::int64_t period) const {
    const std::vector<Json> bets =
        database.Rows("SELECT pattern, kd AS amount FROM card_bets WHERE period = ? AND user = ?", period, user);
    const Json earnings = *database.Row(
        "SELECT COALESCE(SUM(payout), 0) AS kd FROM card_bets JOIN card_periods USING (period) WHERE user = ? AND day "
        "= ?",
        user, context.NowMs() / kDayMs);
    return {{"userId", user},
            {"permitInvestCount", kBetsInAPeriod - std::ssize(bets)},
            {"earnings", earnings},
            {"cards", ByPattern(bets)},
            {"period", period}};
}

Json CardTable::UserRecord(UserId user) const {
    const std::int64_t portrait = (user % kPortraitCount + kPortraitCount) % kPortraitCount;
    return {{"userId", user},
            {"nickname", NicknameOf(user)},
            {"portrait", fmt::format("{}/static/portraits/{}.png", context.GetAddresses().https, portrait)}};
}

}  // namespace KilnSandbox
