#include <fmt/format.h>

#include "host/app/RequestHandlers.h"

namespace KilnHost {
namespace {

constexpr const char* kBetDialog = "bet";

void PlaceBet(PhoneApp& app, const ModuleRequest& request, const std::string& path, std::int64_t amount) {
    const ServerCall call{
        .method = "POST", .path = path, .parameters = {{"cardPattern", request.Data().at("type")}, {"kd", amount}}};
    app.Server().Call(call, [&app, request](const ServerReply& reply) {
        Relay(app, request, reply);
        app.RefreshBalance();
    });
}

void OpenBetDialog(PhoneApp& app, const ModuleRequest& request, const char* verb, const char* path) {
    const std::int64_t staked = request.Data().value("amount", std::int64_t{0});
    app.RefreshBalance();
    app.GetOverlays().Open(
        {.kind = kBetDialog,
         .title = fmt::format("{} on {}", verb, request.Data().at("type").get<std::string>()),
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
        if (won > 0) app.GetOverlays().ShowToast(fmt::format("You won {}", won));
        app.RefreshBalance();
    });
}

}  // namespace KilnHost
