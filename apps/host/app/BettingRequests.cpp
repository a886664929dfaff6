#include <fmt/format.h>

#include "host/app/RequestHandlers.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

constexpr const char* kBetDialog = "bet";

/// The settlement panel at rest. The game tells the host of a win as soon as it knows the result, which may be well
/// before the period's end, and shows it once the cards have turned at the end: the pattern's banner pops up half a
/// second after they begin to, the panel opens some 2.3 s after that, and its parts slide in for a second more, the
/// close button showing as the last of them comes to rest. A toast during the slide would cover what moves in.
constexpr const char* kSettledPanel = "UISettlementPanel/Btn_Close";
/// The panel's topmost part. Its text fills the screen from there down to its close button, in the lower half, so the
/// toast goes above it, where the panel shows only its dimmed backdrop.
constexpr const char* kPanelTitle = "UISettlementPanel/TitleParent";
constexpr const char* kPatternBanner = "UIGamePanel/Image_CardResult";
/// Seconds from the banner to the panel at rest, at most. After a late snapshot the game shows the cards
/// without the panel, and the win is told after this.
constexpr double kLongestReveal = 6;
/// Seconds from the win to the result, at most, should the banner not show: a whole betting window, and the reveal.
constexpr double kLongestWait = 70;

const Phrase& NameOfPattern(const std::string& name) {
    static const std::map<std::string, const Phrase*> names = {{"three", &Words::kThree},
                                                               {"straightFlush", &Words::kStraightFlush},
                                                               {"straight", &Words::kStraight},
                                                               {"pair", &Words::kPair},
                                                               {"basic", &Words::kHighCard}};
    const auto found = names.find(name);
    if (found == names.end()) throw std::invalid_argument("no such pattern: " + name);
    return *found->second;
}

void AnnounceWin(PhoneApp& app, std::int64_t won, const ServerReply& wallet) {
    const int language = app.CurrentLaunch().language;
    const auto gold = GoldOf(wallet);
    if (gold) app.SetBalance(*gold);
    app.ToastWhenShown(gold ? Say(language, Words::kYouWonWithBalance, won, *gold) : Say(language, Words::kYouWon, won),
                       {.cue = kSettledPanel,
                        .opening = kPatternBanner,
                        .longestAfterOpening = kLongestReveal,
                        .longestWait = kLongestWait,
                        .above = kPanelTitle});
}

void PlaceBet(PhoneApp& app, const ModuleRequest& request, const std::string& path, std::int64_t amount) {
    const ServerCall call{
        .method = "POST", .path = path, .parameters = {{"cardPattern", request.Data().at("type")}, {"kd", amount}}};
    app.Server().Call(call, [&app, request](const ServerReply& reply) {
        Relay(app, request, reply);
        if (const auto gold = GoldOf(reply)) app.SetBalance(*gold);
    });
}

void OpenBetDialog(PhoneApp& app, const ModuleRequest& request, const Phrase& title, const char* path) {
    const int language = app.CurrentLaunch().language;
    const std::int64_t staked = request.Data().value("amount", std::int64_t{0});
    const Phrase& pattern = NameOfPattern(request.Data().at("type"));
    app.RefreshBalance();
    app.GetOverlays().Open(
        {.kind = kBetDialog,
         .title = Say(language, title, pattern.In(language)),
         .message = staked > 0 ? Say(language, Words::kStakedSoFar, staked) : "",
         .choices = AmountChoices({100, 500, 1000, 5000}),
         .declineText = Say(language, Words::kCancel),
         .onlyCovered = Say(language, Words::kNoStakeCovered),
         .showsBalance = true,
         .accepted = [&app, request, path](std::int64_t amount) { PlaceBet(app, request, path, amount); },
         .declined = request.Cancellation()});
}

}  // namespace

void HandleBettingRequests(PhoneApp& app) {
    using Request = const ModuleRequest&;
    app.Handle("pokerThree.invest",
               [&app](Request request) { OpenBetDialog(app, request, Words::kBetOn, "/api/poker/three/invest"); });
    app.Handle("pokerThree.increase", [&app](Request request) {
        OpenBetDialog(app, request, Words::kRaiseOn, "/api/poker/three/invest/increase");
    });
    app.Handle("pokerThree.closeBetDialog", [&app](Request) { app.GetOverlays().Decline(kBetDialog); });
    app.Handle("pokerThree.settleAccounts", [&app](Request request) {
        const std::int64_t won = request.Data().at("kd");
        app.Server().Call({.path = "/api/user/wallet"},
                          [&app, won](const ServerReply& reply) { AnnounceWin(app, won, reply); });
    });
}

}  // namespace KilnHost
