#include <fmt/format.h>

#include "host/app/RequestHandlers.h"

namespace KilnHost {
namespace {

constexpr const char* kBetDialog = "bet";

std::string TitleOfPattern(const std::string& name) {
    static const std::map<std::string, std::string> titles = {{"three", "three of a kind"},
                                                              {"straightFlush", "a straight flush"},
                                                              {"straight", "a straight"},
                                                              {"pair", "a pair"},
                                                              {"basic", "a high card"}};
    const auto found = titles.find(name);
    return found == titles.end() ? name : found->second;
}

void AnnounceWin(PhoneApp& app, std::int64_t won, const ServerReply& wallet) {
    const auto gold = GoldOf(wallet);
    if (gold) app.SetBalance(*gold);
    app.GetOverlays().ShowToast(gold ? fmt::format("You won {}. Balance: {}", won, *gold)
                                     : fmt::format("You won {}", won));
}

void PlaceBet(PhoneApp& app, const ModuleRequest& request, const std::string& path, std::int64_t amount) {
    const ServerCall call{
        .method = "POST", .path = path, .parameters = {{"cardPattern", request.Data().at("type")}, {"kd", amount}}};
    app.Server().Call(call, [&app, request](const ServerReply& reply) {
        Relay(app, request, reply);
        if (const auto gold = GoldOf(reply)) app.SetBalance(*gold);
    });
}

void OpenBetDialog(PhoneApp& app, const ModuleRequest& request, const char* verb, const char* path) {
    const std::int64_t staked = request.Data().value("amount", std::int64_t{0});
    app.RefreshBalance();
    app.GetOverlays().Open(
        {.kind = kBetDialog,
         .title = fmt::format("{} on {}", verb, TitleOfPattern(request.Data().at("type"))),
         .message = staked > 0 ? fmt::format("Staked so far: {}", staked) : "",
         .choices = AmountChoices({100, 500, 1000, 5000}),
         .showsBalance = true,
         .accepted = [&app, request, path](std::int64_t amount) { PlaceBet(app, request, path, amount); },
         .declined = request.Cancellation()});
}

}  // namespace

void HandleBettingRequests(PhoneApp& app) {
    using Request = const ModuleRequest&;
    app.Handle("pokerThree.invest",
               [&app](Request request) { OpenBetDialog(app, request, "Bet", "/api/poker/three/invest"); });
    app.Handle("pokerThree.increase",
               [&app](Request request) { OpenBetDialog(app, request, "Raise", "/api/poker/three/invest/increase"); });
    app.Handle("pokerThree.closeBetDialog", [&app](Request) { app.GetOverlays().Decline(kBetDialog); });
    app.Handle("pokerThree.settleAccounts", [&app](Request request) {
        const std::int64_t won = request.Data().at("kd");
        app.Server().Call({.path = "/api/user/wallet"},
                          [&app, won](const ServerReply& reply) { AnnounceWin(app, won, reply); });
    });
}

}  // namespace KilnHost
