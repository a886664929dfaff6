#include "sandbox/services/Analytics.h"

#include "sandbox/Database.h"
#include "sandbox/RequestParsing.h"

namespace KilnSandbox {
namespace {

constexpr int kEnvelopesKept = 5000;

}  // namespace

Analytics::Analytics(Context& context) : context(context) {
    context.GetDatabase().Script(
        "CREATE TABLE IF NOT EXISTS analytics (id INTEGER PRIMARY KEY, receivedMs INTEGER, envelope TEXT)");
    context.Route("/api/app/event", [this](const Request& request) { return Receive(request); });
}

Response Analytics::Receive(const Request& request) {
    if (request.method != "POST") return {.status = 405, .body = "events must be posted"};
    if (!ParseJson(request.body).is_object()) return {.status = 400, .body = "the body is no JSON object"};
    Database& database = context.GetDatabase();
    database.Run("INSERT INTO analytics (receivedMs, envelope) VALUES (?, ?)", context.NowMs(), request.body);
    database.Run("DELETE FROM analytics WHERE id <= ?", database.LastInsertId() - kEnvelopesKept);
    return context.Envelope(nullptr);
}

std::vector<Json> Analytics::Envelopes() {
    std::vector<Json> envelopes;
    for (const Json& row : context.GetDatabase().Rows("SELECT envelope FROM analytics ORDER BY id")) {
        envelopes.push_back(ParseJson(row.at("envelope").get<std::string>()));
    }
    return envelopes;
}

}  // namespace KilnSandbox
