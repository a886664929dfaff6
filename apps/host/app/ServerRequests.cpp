/*
 * Answers the module's requests that need the game server. A plain HTTP request is passed on and
 * its reply handed back unchanged in meaning, while a top-up first opens a dialog and calls the
 * server only once an amount is chosen. The callbacks hold their own copy of the request, so the
 * reply can be sent after the handler has returned. The helpers at the end also serve other
 * request families, as when a postcard's reply goes through the same relay.
 */
#include "host/app/RequestHandlers.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

void PerformForModule(PhoneApp& app, const ModuleRequest& request) {
    const Json& data = request.Data();
    // `method` and `path` are required, and `at` throws without them. The other members fall back
    // to defaults, so the common headers are used unless the module sends a number other than 1.
    const ServerCall call{.method = data.at("method"),
                          .path = data.at("path"),
                          .parameters = data.value("parameters", Json::object()),
                          .headers = data.value("header", Json::object()),
                          .host = data.value("host", ""),
                          .useCommonHeaders = data.value("useCommonHeader", 1) == 1};
    app.Server().Call(call, [request](const ServerReply& reply) {
        // A string goes out as its bare text and null as an empty body; anything else is sent as
        // JSON text. The code and error pass through as they are, with no toast, unlike in
        // `Relay`.
        const std::string body = reply.data.is_string() ? reply.data.get<std::string>()
                                 : reply.data.is_null() ? ""
                                                        : Dump(reply.data);
        request.Reply(reply.code, reply.error, {{"result", ToBase64Url(body)}, {"serverTimeMs", reply.serverTimeMs}});
    });
}

void TopUp(PhoneApp& app, const ModuleRequest& request, std::int64_t amount) {
    const ServerCall call{.method = "POST", .path = "/api/user/recharge", .parameters = {{"amount", amount}}};
    app.Server().Call(call, [&app, request](const ServerReply& reply) {
        // The module gets its reply first and the balance notice after it. A failed call gives no
        // gold, so the balance then stays as it was.
        Relay(app, request, reply);
        if (const auto gold = GoldOf(reply)) {
            app.SetBalance(*gold);
            app.Push("notifyGoldChange", {{"coin", *gold}});
        }
    });
}

}  // namespace

std::optional<std::int64_t> GoldOf(const ServerReply& reply) {
    // On data that is not an object, `find` gives `end()`, so null or a string ends in `nullopt`.
    // So does a gold of 12.5 or "12", as only a JSON integer counts.
    const auto gold = reply.data.find("gold");
    if (!reply.Succeeded() || gold == reply.data.end() || !gold->is_number_integer()) return std::nullopt;
    return gold->get<std::int64_t>();
}

std::vector<Prompt::Choice> AmountChoices(std::initializer_list<std::int64_t> amounts) {
    std::vector<Prompt::Choice> choices;
    for (const std::int64_t amount : amounts) choices.push_back({std::to_string(amount), amount});
    return choices;
}

std::string WordsForError(int language, std::int64_t code) {
    // Pointers are enough here, because the phrases are constants that live as long as the
    // program.
    static const std::map<std::int64_t, const Phrase*> phrases = {
        {kTransportFailed, &Words::kNoConnection}, {kBadToken, &Words::kSignInAgain},
        {kNotEnoughGold, &Words::kNotEnoughGold},  {kPostcardRefused, &Words::kPostcardRefused},
        {kBettingClosed, &Words::kBettingClosed},  {kNoBetsLeft, &Words::kNoBetsLeft},
        {kAlreadyBet, &Words::kAlreadyBet},        {kNothingToRaise, &Words::kNothingToRaise}};
    const auto found = phrases.find(code);
    // An unlisted code is put into the text: 1234 in English gives "That did not work (1234).
    // Please try again."
    return found == phrases.end() ? Say(language, Words::kFailed, code) : Say(language, *found->second);
}

void Relay(PhoneApp& app, const ModuleRequest& request, const ServerReply& reply) {
    if (reply.Succeeded()) return request.Succeed(reply.data);
    // The server's own error text goes no further than this line; the toast and the module both
    // get `words`.
    if (app.IsVerbose()) fmt::print(stderr, "host: the server refused: {} {}\n", reply.code, reply.error);
    const std::string words = WordsForError(app.CurrentLaunch().language, reply.code);
    app.GetOverlays().ShowToast(words);
    request.Reply(reply.code, words, reply.data);
}

void HandleServerRequests(PhoneApp& app) {
    app.Handle("request", [&app](const ModuleRequest& request) { PerformForModule(app, request); });
    app.Handle("recharge", [&app](const ModuleRequest& request) {
        // Asked for before the dialog opens, since the dialog shows the balance.
        app.RefreshBalance();
        const int language = app.CurrentLaunch().language;
        app.GetOverlays().Open({.kind = "recharge",
                                .title = Say(language, Words::kTopUp),
                                .message = Say(language, Words::kPlayMoney),
                                .choices = AmountChoices({1000, 5000, 20000}),
                                .declineText = Say(language, Words::kCancel),
                                .showsBalance = true,
                                .accepted = [&app, request](std::int64_t amount) { TopUp(app, request, amount); },
                                .declined = request.Cancellation()});
    });
}

}  // namespace KilnHost
