#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// The lyric puzzle's players, shop and config files. Under "/v2/api/game/":
///
/// - "user/data" with "key" ("BaseData" or "KeyItems"). GET gives {"userData", "resource"}; POST stores "data", and
///   the rank values and stages of "complete".
/// - "products": {"products", "gold"}.
/// - "product" with "productId", "key" and "data": debits the price and stores the data, or refuses both; {"gold"}.
///   Each sale is kept in the table `lyric_purchases` (user, product, gold, acorns, time in ms).
/// - "event/report" with "event".
///
/// The files under "/quillon/config/" are served with "{origin}" replaced by the sandbox's address.
class LyricGame : public Service {
public:
    explicit LyricGame(Context& context);

    /// The stored copy under that key; empty when there is none.
    std::string Load(UserId user, const std::string& key) const;
    void Store(UserId user, const std::string& key, const std::string& data);

    /// The stages that the user has reported, as style and level, in the order of clearing.
    std::vector<std::pair<int, int>> Stages(UserId user) const;

    /// When set, it is announced in place of the built content's version.
    std::string configVersion;

private:
    Json Resource() const;
    Response ConfigFile(const std::string& name) const;
    void Save(const Request& request);
    void RecordClear(UserId user, const Json& complete);
    std::int64_t Score(UserId user, bool thisWeek) const;
    Json Products(UserId user) const;
    Json Buy(const Request& request);

    Context& context;
    Database& database;
};

}  // namespace KilnSandbox
