/*
 * Keeps a player's saves, cleared stages, rank values, reported events and purchases in SQL
 * tables, and answers the game's requests from them. The constructor creates the tables before it
 * registers the handlers, which capture `this` and so need the service to outlive their use. Both
 * posting user data and buying go through `Save`, so the same checks on key and data hold for
 * each. The rank values that come with a cleared stage are what `Score` later hands to the
 * rankings.
 */
#include "sandbox/services/LyricGame.h"

#include <chrono>
#include <fstream>

#include <boost/algorithm/string/replace.hpp>
#include <nlohmann/json.hpp>

#include "sandbox/Database.h"
#include "sandbox/Options.h"
#include "sandbox/StaticFiles.h"
#include "sandbox/services/Accounts.h"
#include "sandbox/services/Rankings.h"

namespace KilnSandbox {
namespace {

const std::string kConfigFolder = "/quillon/config/";

struct Product {
    int id;
    int gold;
    int acorns;
};
constexpr Product kProducts[] = {{1, 600, 600}, {2, 1700, 1800}, {3, 2700, 3000}};

std::string KeyOf(const Request& request) {
    const std::string key = request.Text("key");
    if (key != "BaseData" && key != "KeyItems") throw ApiError(kBadParameter, "unknown key");
    return key;
}

// Parsing without exceptions turns malformed text into a discarded value, which is no object
// either, so bad syntax and a wrong type end in the same error.
Json ObjectOf(const Request& request, const std::string& parameter) {
    Json value = Json::parse(request.Text(parameter), nullptr, false);
    if (!value.is_object()) throw ApiError(kBadParameter, parameter + " is no JSON object");
    return value;
}

/// The week's Monday at UTC+8, as yyyyMMdd.
int WeekOf(double unixSeconds) {
    using namespace std::chrono;
    // Eight hours are added before rounding down to a day: 16:00 UTC on a Sunday is already Monday
    // here and opens the new week.
    const auto today = floor<days>(sys_seconds(seconds(static_cast<std::int64_t>(unixSeconds))) + 8h);
    // Weekdays subtract modulo seven, so the difference is 0 on a Monday and 6 on a Sunday, and
    // the result never lies in the future. Month 5 and day 6 then add 506 to the year's 10'000s.
    const year_month_day monday(today - (weekday(today) - Monday));
    return static_cast<int>(monday.year()) * 10'000 +
           static_cast<int>(static_cast<unsigned>(monday.month()) * 100 + static_cast<unsigned>(monday.day()));
}

}  // namespace

LyricGame::LyricGame(Context& context) : context(context), database(context.GetDatabase()) {
    // The primary keys carry the rules of the inserts below: a save is replaced per user and key,
    // while a stage or event is kept once. Purchases have no key, so buying a product twice leaves
    // two rows.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS lyric_saves (user INTEGER, key TEXT, data TEXT, PRIMARY KEY (user, key));
        CREATE TABLE IF NOT EXISTS lyric_stages (
            user INTEGER, style INTEGER, level INTEGER, time INTEGER, PRIMARY KEY (user, style, level));
        CREATE TABLE IF NOT EXISTS lyric_ranks (user INTEGER PRIMARY KEY, period INTEGER, total INTEGER, weekly INTEGER);
        CREATE TABLE IF NOT EXISTS lyric_events (user INTEGER, event TEXT, time INTEGER, PRIMARY KEY (user, event));
        CREATE TABLE IF NOT EXISTS lyric_purchases (user INTEGER, product INTEGER, gold INTEGER, acorns INTEGER, time INTEGER);)");

    context.Api("/v2/api/game/user/data", [this](const Request& request) -> Json {
        if (request.method == "GET")
            return {{"userData", Load(request.user, KeyOf(request))}, {"resource", Resource()}};
        Save(request);
        if (request.Find("complete")) RecordClear(request.user, ObjectOf(request, "complete"));
        return Json::object();
    });
    context.Api("/v2/api/game/products", [this](const Request& request) { return Products(request.user); });
    context.Api("/v2/api/game/product", [this](const Request& request) { return Buy(request); });
    context.Api("/v2/api/game/event/report", [this](const Request& request) {
        // A repeated report is ignored, so the time stays that of the first one.
        database.Run("INSERT OR IGNORE INTO lyric_events VALUES (?, ?, ?)", request.user, request.Text("event"),
                     this->context.NowMs());
        return Json::object();
    });
    context.Route(kConfigFolder,
                  [this](const Request& request) { return ConfigFile(request.path.substr(kConfigFolder.size())); });
    context.Get<Rankings>().SetScoreSource("Quillon",
                                           [this](UserId user, bool thisWeek) { return Score(user, thisWeek); });
}

std::string LyricGame::Load(UserId user, const std::string& key) const {
    const auto row = database.Row("SELECT data FROM lyric_saves WHERE user = ? AND key = ?", user, key);
    return row ? row->at("data").get<std::string>() : std::string();
}

void LyricGame::Store(UserId user, const std::string& key, const std::string& data) {
    database.Run("INSERT OR REPLACE INTO lyric_saves VALUES (?, ?, ?)", user, key, data);
}

std::vector<std::pair<int, int>> LyricGame::Stages(UserId user) const {
    std::vector<std::pair<int, int>> stages;
    // The row id grows with each insertion, and a stage reported again is ignored rather than
    // rewritten, so this order is that of first reports.
    for (const Json& row : database.Rows("SELECT style, level FROM lyric_stages WHERE user = ? ORDER BY rowid", user))
        stages.emplace_back(row.at("style"), row.at("level"));
    return stages;
}

Json LyricGame::Resource() const {
    const std::string folder = context.GetAddresses().https + kConfigFolder;
    const Json files{{"style1Maps", folder + "style1.json"},
                     {"style2Maps", folder + "style2.json"},
                     {"style3Maps", folder + "style3.json"},
                     {"style4Maps", folder + "style4.json"},
                     {"stylesLevels", folder + "volatile.json"}};
    // "url" is a string that holds JSON text, not a nested object. The version file is read afresh
    // on each call unless `configVersion` is set.
    return {{"version", configVersion.empty() ? ConfigFile("version.txt").body : configVersion},
            {"url", files.dump()},
            {"commonUrl", folder + "stable.json"}};
}

Response LyricGame::ConfigFile(const std::string& name) const {
    // The leading slash has to go: joined to a path, a name that starts with one would replace the
    // served folder instead of extending it.
    Response response = ServeFile(context.GetOptions().servedFolder / kConfigFolder.substr(1), name);
    if (response.file.empty()) return response;
    // The path is taken out of the response as the file is opened, so the answer carries the
    // rewritten text alone. A response without a path has been returned unchanged above.
    std::ifstream file(std::exchange(response.file, {}), std::ios::binary);
    response.body.assign(std::istreambuf_iterator<char>(file), {});
    boost::replace_all(response.body, "{origin}", context.GetAddresses().https);
    return response;
}

void LyricGame::Save(const Request& request) {
    Store(request.user, KeyOf(request), ObjectOf(request, "data").dump());
}

void LyricGame::RecordClear(UserId user, const Json& complete) {
    for (const Json& rank : complete.at("ranks")) {
        // There is one row per user, so of several ranks the last one stands.
        database.Run("INSERT OR REPLACE INTO lyric_ranks VALUES (?, ?, ?, ?)", user, rank.at("period"),
                     rank.at("total"), rank.at("weekly"));
    }
    for (const Json& stage : complete.at("stages")) {
        database.Run("INSERT OR IGNORE INTO lyric_stages VALUES (?, ?, ?, ?)", user, stage.at("styleId"),
                     stage.at("id"), stage.at("time"));
    }
}

std::int64_t LyricGame::Score(UserId user, bool thisWeek) const {
    const auto row = database.Row("SELECT period, total, weekly FROM lyric_ranks WHERE user = ?", user);
    // `period` must have the form that `WeekOf` gives. Once a new Monday begins, a weekly score
    // from the week before counts as 0, while the total still stands.
    if (!row || (thisWeek && row->at("period") != WeekOf(context.Now()))) return 0;
    return row->at(thisWeek ? "weekly" : "total");
}

Json LyricGame::Products(UserId user) const {
    Json products = Json::array();
    for (const auto& [id, gold, acorns] : kProducts)
        products.push_back({{"productId", id}, {"gold", gold}, {"num", acorns}});
    // This "gold" is the player's balance; the one inside each product is its price.
    return {{"products", products}, {"gold", context.Get<Accounts>().Gold(user)}};
}

Json LyricGame::Buy(const Request& request) {
    const auto product = std::ranges::find(kProducts, request.Integer("productId"), &Product::id);
    if (product == std::end(kProducts)) throw ApiError(kBadParameter, "unknown product");
    Save(request);
    const std::int64_t gold = context.Get<Accounts>().Debit(request.user, product->gold);
    // The sale is written last, so an exception from saving or debiting records none. Product 2
    // debits 1700 gold and notes 1800 acorns, which are not credited here.
    database.Run("INSERT INTO lyric_purchases VALUES (?, ?, ?, ?, ?)", request.user, product->id, product->gold,
                 product->acorns, context.NowMs());
    return {{"gold", gold}};
}

}  // namespace KilnSandbox
