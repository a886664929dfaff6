/*
 * Runs the postcard album: players win copies of postcards, send them to one another and claim a
 * gift for each full series. A copy is one table row that stays with its owner for good; sending
 * only fills in its recipient and time, so the same row serves the sender's album and the
 * recipient's inbox. What a postcard or series looks like comes from a catalogue read from the
 * config file on first use, and the tables hold only ids into it. Each request first passes
 * through `Welcome`, so a new player's greetings exist before the handler reads the tables.
 */
#include "sandbox/services/Postcards.h"

#include <array>
#include <fstream>

#include <boost/algorithm/string/replace.hpp>
#include <nlohmann/json.hpp>

#include "sandbox/Database.h"
#include "sandbox/Options.h"

namespace KilnSandbox {
namespace {

// The first two are the owner's view of a copy, the last two the recipient's. The numbers go to
// the client as they are.
enum Status { kOwned = 0, kSent = 1, kUnseen = 2, kSeen = 3 };
// Sent to the client as "rewardReceive".
enum Gift { kIncomplete = 0, kReady = 1, kClaimed = 2 };

constexpr int kPortraitCount = 12;
constexpr int kWeatherCount = 5;
constexpr std::int64_t kHourMs = 3'600'000;

const std::map<UserId, std::string> kNicknames = {{1, "Rowan"},
                                                  {2, "Juniper"},
                                                  {3, "Basil"},
                                                  {4, "Marigold"},
                                                  {800'005, "追月亮的兔子"},
                                                  {800'006, "Sleepy Otter"},
                                                  {800'007, "爱唱歌的小熊🎵"}};

// Each pair is Chinese, then English; `Details` relies on that order.
constexpr std::array<std::array<const char*, 2>, 4> kCities = {
    {{"橡树湾", "Oak Bay"}, {"风铃镇", "Bellflower"}, {"月牙港", "Crescent Harbour"}, {"松果岭", "Pinecone Ridge"}}};

struct Greeting {
    UserId from;
    std::int64_t postcardId;
    int hoursAgo;
};
// These go into the table without a look at the catalogue, so each postcard id must exist there,
// or listing the received copies would throw. The senders have their names in `kNicknames`.
constexpr Greeting kGreetings[] = {{800'005, 202, 120}, {800'006, 102, 50}, {800'007, 203, 0}};

/// The column of the language table for the caller.
std::string LanguageOf(const Request& request) {
    static const std::map<std::string, std::string> kColumns = {{"en", "EN"}, {"zh-HK", "ZH_HK"}, {"zh-TW", "ZH_TW"}};
    // The match is exact: "en" gives EN, but "en-US", like a missing header, falls back to ZH_CN.
    const auto column = kColumns.find(request.Header("Cli-App-Lang").value_or(""));
    return column == kColumns.end() ? "ZH_CN" : column->second;
}

// Gives a reference into `table`, which must therefore outlive its use. An id that is not found is
// reported as the caller's error, under the name of the key.
const Json& RowOf(const Json& table, const char* key, const Json& id) {
    for (const Json& row : table) {
        if (row.at(key) == id) return row;
    }
    throw ApiError(kBadParameter, std::string("unknown ") + key);
}

Json BeatOf(const Json& postcard) {
    // `dump` turns the numbers into text, so 12.5 is sent as "12.5".
    return {{"snippetUrl", postcard.at("ResourceURL")},
            {"musicBegins", postcard.at("MusicBegins").dump()},
            {"musicEnd", postcard.at("MusicEnd").dump()}};
}

// The owner is tested first, and whoever is not the owner is taken for the recipient, so callers
// pass only copies that the viewer owns or was sent. `Send` refuses a recipient who is the owner,
// so the two views never overlap.
int StatusOf(const Json& copy, UserId viewer) {
    if (copy.at("owner") == viewer) return copy.at("recipient").is_null() ? kOwned : kSent;
    return copy.at("seen") == 0 ? kUnseen : kSeen;
}

}  // namespace

// The parsed config file with lookups by id. The single lookups give references that last as long
// as the catalogue; `PostcardsOf` gives copies, in file order.
struct Postcards::Catalogue {
    const Json& Postcard(const Json& id) const { return RowOf(file.at("Postcard"), "PostcardId", id); }
    const Json& Series(const Json& id) const { return RowOf(AllSeries(), "CollectionVolumeId", id); }
    const Json& AllSeries() const { return file.at("CollectionVolumes"); }

    std::vector<Json> PostcardsOf(const Json& series) const {
        std::vector<Json> postcards;
        for (const Json& postcard : file.at("Postcard")) {
            if (postcard.at("CollectionVolumeId") == series.at("CollectionVolumeId")) postcards.push_back(postcard);
        }
        return postcards;
    }

    Json file;
};

Postcards::Postcards(Context& context) : context(context), database(context.GetDatabase()) {
    // `recipient` and `sent` stay null until a copy is sent, and many queries test just that. A
    // row in `postcard_gifts` means that the gift has been claimed.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS postcard_copies (
            id INTEGER PRIMARY KEY, owner INTEGER, postcard INTEGER, recipient INTEGER, sent INTEGER,
            seen INTEGER DEFAULT 0);
        CREATE TABLE IF NOT EXISTS postcard_gifts (user INTEGER, series INTEGER, PRIMARY KEY (user, series));
        CREATE TABLE IF NOT EXISTS postcard_users (user INTEGER PRIMARY KEY);)");

    const auto serve = [this](const std::string& name, auto handler) {
        // `std::invoke` lets one wrapper take both member functions and the lambdas below, which
        // receive the service as `self`.
        this->context.Api("/v2/api/game/postcard/" + name, [this, handler](const Request& request) -> Json {
            Welcome(request.user);
            return std::invoke(handler, this, request);
        });
    };
    serve("home", &Postcards::Home);
    serve("list", &Postcards::SeriesList);
    serve("series", &Postcards::SeriesDetail);
    serve("received", &Postcards::Received);
    serve("details", &Postcards::Details);
    serve("info", &Postcards::Info);
    serve("view", &Postcards::MarkSeen);
    serve("series/award", &Postcards::ClaimGift);
    serve("postcard", [](Postcards* self, const Request& request) {
        return Json{{"id", self->Win(request.user, request.Integer("postcardId"))}};
    });
    serve("send", [](Postcards* self, const Request& request) {
        self->Send(request.user, request.Integer("id"), request.Integer("userId"));
        return Json::object();
    });
}

// Defined here because destroying the owned catalogue needs its complete type.
Postcards::~Postcards() = default;

const Postcards::Catalogue& Postcards::GetCatalogue() {
    // Read once and then kept, so later changes to the file are not noticed. If the file is
    // missing or malformed, parsing throws before the pointer is set, and the next call tries
    // again.
    if (!catalogue) {
        std::ifstream file(context.GetOptions().servedFolder / "quillon/config/stable.json", std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(file), {});
        // Replaced in the text before parsing, so addresses nested at any depth are covered.
        boost::replace_all(text, "{origin}", context.GetAddresses().https);
        catalogue = std::make_unique<Catalogue>(Json::parse(text));
    }
    return *catalogue;
}

void Postcards::Welcome(UserId user) {
    // The insert changes a row only on the user's first appearance, which makes the greetings a
    // one-time event. A user who first appears while `welcomesNewUsers` is off is recorded too and
    // gets none later.
    if (database.Run("INSERT OR IGNORE INTO postcard_users VALUES (?)", user) == 0 || !welcomesNewUsers) return;
    for (const auto& [from, postcardId, hoursAgo] : kGreetings) {
        // Greetings are ordinary sent copies with a time in the past: 120 hours ago is 432'000'000
        // ms before now.
        database.Run("INSERT INTO postcard_copies (owner, postcard, recipient, sent) VALUES (?, ?, ?, ?)", from,
                     postcardId, user, context.NowMs() - hoursAgo * kHourMs);
    }
}

std::string Postcards::Text(const Request& request, const Json& id) {
    return RowOf(GetCatalogue().file.at("Lang"), "ID", id).at(LanguageOf(request));
}

Json Postcards::User(UserId user) const {
    const auto known = kNicknames.find(user);
    return {{"userId", user},
            {"nickname", known == kNicknames.end() ? "Player " + std::to_string(user) : known->second},
            {"portrait",
             context.GetAddresses().https + "/static/portraits/" + std::to_string(user % kPortraitCount) + ".png"}};
}

std::int64_t Postcards::Win(UserId user, std::int64_t postcardId) {
    // The catalogue lookup throws on an unknown id before anything is inserted. Winning the same
    // postcard again adds another copy.
    database.Run("INSERT INTO postcard_copies (owner, postcard) VALUES (?, ?)", user,
                 GetCatalogue().Postcard(postcardId).at("PostcardId"));
    return database.LastInsertId();
}

void Postcards::Send(UserId owner, std::int64_t copyId, UserId recipient) {
    if (recipient <= 0 || recipient == owner) throw ApiError(kBadParameter, "that is no friend");
    // Welcomed before the copy is stamped, so that a new recipient's greetings are no newer than
    // it.
    Welcome(recipient);
    // The conditions sit in the update itself: a copy that does not exist, belongs to someone else
    // or was already sent changes no row, and all three get the same refusal.
    if (database.Run("UPDATE postcard_copies SET recipient = ?, sent = ? WHERE id = ? AND owner = ? AND sent IS NULL",
                     recipient, context.NowMs(), copyId, owner) == 0)
        throw ApiError(kRefused, "this postcard cannot be sent");
}

std::vector<std::int64_t> Postcards::WonBy(UserId user) const {
    std::vector<std::int64_t> postcards;
    // Copies that were sent on are included, and a postcard won twice appears twice.
    for (const Json& copy : database.Rows("SELECT postcard FROM postcard_copies WHERE owner = ? ORDER BY id", user))
        postcards.push_back(copy.at("postcard"));
    return postcards;
}

template <class... Values>
std::int64_t Postcards::Count(const std::string& what, const std::string& where, const Values&... values) const {
    // `what` and `where` become part of the SQL text, so they must be fixed strings; anything
    // variable belongs in `values`, which are bound. COUNT yields a row even when nothing matches,
    // so the result needs no check.
    return database.Row("SELECT COUNT(" + what + ") AS n FROM postcard_copies WHERE " + where, values...)->at("n");
}

Json Postcards::Totals(UserId user) {
    return {{"total", GetCatalogue().file.at("Postcard").size()},
            {"unlock", Count("DISTINCT postcard", "owner = ?", user)},
            {"received", Count("*", "recipient = ?", user)},
            {"list", Json::array()}};
}

Json Postcards::Progress(UserId user, const Json& series) {
    const std::vector<Json> postcards = GetCatalogue().PostcardsOf(series);
    std::size_t collected = 0;
    bool canPost = false;
    for (const Json& postcard : postcards) {
        const Json& id = postcard.at("PostcardId");
        // The comparison adds 1 at most, so three copies of a postcard count once. Sent copies
        // count too: sending one does not undo the collection, but it may leave nothing to post.
        collected += Count("*", "owner = ? AND postcard = ?", user, id) > 0;
        canPost |= Count("*", "owner = ? AND postcard = ? AND sent IS NULL", user, id) > 0;
    }
    const Json& seriesId = series.at("CollectionVolumeId");
    const bool claimed =
        database.Row("SELECT 1 FROM postcard_gifts WHERE user = ? AND series = ?", user, seriesId).has_value();
    // The claim is checked first, since a claimed series is also complete. With 3 postcards, 2
    // collected give 0, all 3 give 1, and after the claim it is 2.
    return {{"seriesId", seriesId},
            {"canPost", canPost ? 1 : 0},
            {"unlockNumber", collected},
            {"number", postcards.size()},
            {"rewardReceive", claimed                         ? kClaimed
                              : collected == postcards.size() ? kReady
                                                              : kIncomplete}};
}

Json Postcards::Home(const Request& request) {
    int gifts = 0;
    for (const Json& series : GetCatalogue().AllSeries())
        gifts += Progress(request.user, series).at("rewardReceive") == kReady;
    return {{"received", Count("*", "recipient = ? AND NOT seen", request.user)}, {"award", gifts}};
}

Json Postcards::SeriesList(const Request& request) {
    Json answer = Totals(request.user);
    for (const Json& series : GetCatalogue().AllSeries()) {
        Json entry = Progress(request.user, series);
        entry["name"] = Text(request, series.at("VolumeTitleLanguageId"));
        entry["image"] = series.at("VolumeCover");
        entry["awards"] = series.at("VolumeRewardItems");
        answer["list"].push_back(entry);
    }
    return answer;
}

Json Postcards::SeriesDetail(const Request& request) {
    const Json& series = GetCatalogue().Series(request.Integer("seriesId"));
    Json list = Json::array();
    for (const Json& postcard : GetCatalogue().PostcardsOf(series)) {
        const Json& id = postcard.at("PostcardId");
        list.push_back(
            {{"postcardId", id},
             {"canPost", Count("*", "owner = ? AND postcard = ? AND sent IS NULL", request.user, id) > 0 ? 1 : 0},
             {"thumbnail", postcard.at("PostcardThumbnail")},
             {"number", Count("*", "owner = ? AND postcard = ?", request.user, id)},
             {"name", Text(request, postcard.at("SongNameLanguageId"))}});
    }
    return {{"collectNumber", Progress(request.user, series).at("unlockNumber")},
            {"collectDisc", Text(request, series.at("VolumeTxtLanguageId"))},
            {"list", list}};
}

Json Postcards::Received(const Request& request) {
    Json answer = Totals(request.user);
    // Pages continue from the last copy the client has, not from an offset, so new arrivals do not
    // shift them. If copy 7 was sent at time 1000, the next page holds earlier copies and those of
    // time 1000 with an id below 7. A "lastId" of 0 starts at the newest; an unknown one compares
    // with null and gives an empty list.
    for (const Json& copy : database.Rows(R"(
            SELECT * FROM postcard_copies
            WHERE recipient = ?1 AND (?2 = 0 OR (sent, id) < (SELECT sent, id FROM postcard_copies WHERE id = ?2))
            ORDER BY sent DESC, id DESC LIMIT ?3)",
                                          request.user, request.Integer("lastId", 0), kPageSize)) {
        const Json& postcard = GetCatalogue().Postcard(copy.at("postcard"));
        answer["list"].push_back({{"id", copy.at("id")},
                                  {"postcardId", copy.at("postcard")},
                                  {"status", StatusOf(copy, request.user)},
                                  {"thumbnail", postcard.at("PostcardThumbnail")},
                                  {"user", User(copy.at("owner"))},
                                  {"receiveTime", copy.at("sent")},
                                  {"beat", BeatOf(postcard)}});
    }
    return answer;
}

Json Postcards::Details(const Request& request) {
    const Json& postcard = GetCatalogue().Postcard(request.Integer("postcardId"));
    Json list = Json::array();
    // Without an "id", lists the caller's own copies of the postcard, unsent ones first. With one,
    // gives that copy alone, and only to its owner or recipient; otherwise the list is empty
    // rather than an error.
    for (const Json& copy : database.Rows(R"(
            SELECT * FROM postcard_copies
            WHERE postcard = ?1 AND IIF(?2 = 0, owner = ?3, id = ?2 AND ?3 IN (owner, recipient))
            ORDER BY sent IS NOT NULL, id)",
                                          postcard.at("PostcardId"), request.Integer("id", 0), request.user)) {
        const int status = StatusOf(copy, request.user);
        Json card{{"id", copy.at("id")},
                  {"templateId", postcard.at("TemplateId")},
                  {"postcardPic", postcard.at("PostcardPic")},
                  {"lyricTxt", Text(request, postcard.at("LyricTxtLanguageId"))},
                  {"status", status},
                  {"awards", postcard.at("RewardItems")}};
        if (status != kOwned) {
            // Chosen by the owner's id, so sender and recipient see the same city: 800'005 modulo
            // 4 is 1, Bellflower.
            const auto& city = kCities[copy.at("owner").get<std::size_t>() % kCities.size()];
            // Shows the other party: the recipient to the sender, and the sender to the recipient.
            // The weather runs from 1 to 5 and is fixed by the copy's id, so copy 7 has "3".
            card["postInfo"] = {{"user", User(copy.at(status == kSent ? "recipient" : "owner"))},
                                {"time", copy.at("sent")},
                                {"city", city[LanguageOf(request) == "EN" ? 1 : 0]},
                                {"weather", std::to_string(1 + copy.at("id").get<std::int64_t>() % kWeatherCount)}};
        }
        list.push_back(card);
    }
    return {{"list", list}};
}

Json Postcards::Info(const Request& request) {
    const Json& postcard = GetCatalogue().Postcard(request.Integer("postcardId"));
    // Here "id" is the postcard's, not a copy's as in `Details`; the caller need not own one.
    return {{"id", postcard.at("PostcardId")},
            {"postcardPic", postcard.at("PostcardPic")},
            {"templateId", postcard.at("TemplateId")},
            {"lyricTxt", Text(request, postcard.at("LyricTxtLanguageId"))},
            {"beat", BeatOf(postcard)}};
}

Json Postcards::MarkSeen(const Request& request) {
    // Matches copies already seen as well, so marking one twice succeeds. The sender cannot mark
    // it, as only the recipient matches.
    if (database.Run("UPDATE postcard_copies SET seen = 1 WHERE id = ? AND recipient = ?", request.Integer("id"),
                     request.user) == 0)
        throw ApiError(kRefused, "this postcard was not sent to you");
    return Json::object();
}

Json Postcards::ClaimGift(const Request& request) {
    const Json progress = Progress(request.user, GetCatalogue().Series(request.Integer("seriesId")));
    // A second claim finds the row inserted below, gets `kClaimed` from `Progress` and is refused.
    // Only the claim is recorded here; no reward is credited.
    if (progress.at("rewardReceive") != kReady) throw ApiError(kRefused, "there is no gift to claim");
    database.Run("INSERT INTO postcard_gifts VALUES (?, ?)", request.user, progress.at("seriesId"));
    return Json::object();
}

}  // namespace KilnSandbox
