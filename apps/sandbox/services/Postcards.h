#pragma once

#include <memory>
#include <vector>

#include "sandbox/Service.h"

namespace KilnSandbox {

/// The lyric puzzle's postcards, as its stable config file lists them. Each copy belongs to whoever won it, and can be
/// sent once. A new user finds a few from made-up friends. Under "/v2/api/game/postcard/":
///
/// - "home": the unseen cards and the gifts to claim. "list": the series. "series" with "seriesId": its postcards.
/// - "received" with "lastId": the next page, newest first. "view" with "id" marks one as seen.
/// - "details" with "postcardId": the user's copies; with "id", that copy. "info" with "postcardId".
/// - "postcard" with "postcardId": the user has won a copy. "send" with "id" and "userId", the friend.
/// - "series/award" with "seriesId": claims the gift of a complete series, once.
class Postcards : public Service {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kRefused = 2100;

    explicit Postcards(Context& context);
    ~Postcards() override;

    /// Gives the new copy's id.
    std::int64_t Win(UserId user, std::int64_t postcardId);
    void Send(UserId owner, std::int64_t copyId, UserId recipient);

    /// The postcard of each copy that the user has won, oldest first.
    std::vector<std::int64_t> WonBy(UserId user) const;

    /// Whether the users who have not been here yet get cards from made-up friends.
    bool welcomesNewUsers = true;

private:
    struct Catalogue;

    const Catalogue& GetCatalogue();
    void Welcome(UserId user);
    std::string Text(const Request& request, const Json& id);
    Json User(UserId user) const;

    template <class... Values>
    std::int64_t Count(const std::string& what, const std::string& where, const Values&... values) const;
    Json Totals(UserId user);
    Json Progress(UserId user, const Json& series);

    Json Home(const Request& request);
    Json SeriesList(const Request& request);
    Json SeriesDetail(const Request& request);
    Json Received(const Request& request);
    Json Details(const Request& request);
    Json Info(const Request& request);
    Json MarkSeen(const Request& request);
    Json ClaimGift(const Request& request);

    Context& context;
    Database& database;
    std::unique_ptr<Catalogue> catalogue;
};

}  // namespace KilnSandbox
