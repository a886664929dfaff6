/*
 * Answers the module's JSON requests through a table of handlers and sends it the host's own
 * actions, holding one current launch and at most one that waits. `Start` stores the waiting
 * launch after closing a live one; `Update` then retries each frame until the module has reported
 * a load state, the former launch has ended and a token is there. The reported load state and the
 * start deadline together decide whether a launch is live. Sign-in, balance and a delayed toast
 * run alongside, and a reply for a former user is dropped.
 */
#include "host/app/PhoneApp.h"

#include <algorithm>

#include <fmt/format.h>

#include "host/app/RequestHandlers.h"
#include "host/app/Wording.h"

namespace KilnHost {
namespace {

constexpr std::string_view kRequestPrefix = "com.qv.kiln.";
constexpr const char* kActionPrefix = "kiln.kilnlobby.";
constexpr int kGameEntered = 2;
constexpr int kGameLeft = 3;
// How long a sent start counts as live while the module has not reported that the game was
// entered.
constexpr double kLongestStartSeconds = 6;

}  // namespace

// `options` is declared before `server` and `overlays`, so it is already filled when they read it;
// `given` has been moved from by then.
PhoneApp::PhoneApp(Options given)
    : options(std::move(given)), server(options.settingsFile, options.now), overlays(options.now) {
    HandleStateRequests();
    HandleServerRequests(*this);
    HandleDeviceRequests(*this);
    HandleSharingRequests(*this);
    HandleBettingRequests(*this);
}

void PhoneApp::OnCall(const std::string& method, const std::string& text) {
    const Json frame = Json::parse(text, nullptr, false);
    if (method != "call" || !frame.contains("api")) return;  // An acknowledgement, or the current game's name.

    const ModuleRequest request(frame, options.deliver);
    const std::string api = frame.value("api", "");
    try {
        // "com.qv.kiln.getToken" looks up "getToken". A name without the prefix looks up the empty
        // name, so it fails as unknown even if its ending matches a handler.
        const auto handler = handlers.find(api.starts_with(kRequestPrefix) ? api.substr(kRequestPrefix.size()) : "");
        if (handler == handlers.end()) throw std::invalid_argument("unknown request");
        handler->second(request);
    } catch (const std::exception& error) {
        fmt::print(stderr, "host: {}: {}\n", api, error.what());
        request.Fail(error.what());
    }
}

PhoneApp::Handler PhoneApp::HandlerOf(const std::string& api) const {
    const auto found = handlers.find(api);
    return found == handlers.end() ? Handler() : found->second;
}

void PhoneApp::Update() {
    server.Http().Poll();
    server.Http().Deliver();
    SendWaitingStart();
    ShowWaitingToast(false);
}

void PhoneApp::ToastWhenShown(std::string text, ToastCue cue) {
    const double latest = options.now() + cue.longestWait;
    waitingToast = {std::move(text), std::move(cue), latest};
    ShowWaitingToast(false);
}

void PhoneApp::ShowWaitingToast(bool now) {
    if (!waitingToast) return;
    WaitingToast& toast = *waitingToast;
    if (!now && options.isShown) {
        const ToastCue& cue = toast.cue;
        if (!toast.hasOpened && (cue.opening.empty() || options.isShown(cue.opening))) {
            toast.hasOpened = true;
            // The opening can only shorten the wait. With a longest wait of 10 and 3 after the
            // opening, a toast from second 100 may wait until 110; an opening seen at 104 brings
            // that down to 107.
            toast.latest = std::min(toast.latest, options.now() + cue.longestAfterOpening);
        }
        if (!options.isShown(cue.cue) && options.now() < toast.latest) return;
    }
    // Empties the slot, so the toast shows once. `toast` refers into that slot and must not be
    // used from here on.
    WaitingToast shown = *std::exchange(waitingToast, std::nullopt);
    overlays.ShowToast(std::move(shown.text), std::move(shown.cue.above));
}

std::optional<float> PhoneApp::TopOf(const std::string& names) const {
    return options.topOf && !names.empty() ? options.topOf(names) : std::nullopt;
}

void PhoneApp::Start(Launch next) {
    // 0 means nobody in `signedInUser`: signing in user 0 at first would return early, and the
    // start would wait for a token that nobody asked for.
    if (next.user <= 0) throw std::invalid_argument("a user's id must be positive");
    if (next.game == "Orvik" && next.extra.is_null()) next.extra = {{"filePath", options.modelFile.string()}};
    if (IsLaunchLive()) Close();
    // Stored only after `Close`, which drops whatever launch is waiting.
    waitingLaunch = std::move(next);
    SendWaitingStart();
}

void PhoneApp::OpenPostcard(std::int64_t postcardId, Launch player) {
    player.game = "Quillon";
    player.extra = {{"postcardId", postcardId}};
    if (loadState == kGameEntered && launch.game == player.game) return Push("openPostCard", player.extra);
    Start(std::move(player));
}

/// The running launch's requests carry the signed-in user's token, so the user changes only once it has ended.
void PhoneApp::SendWaitingStart() {
    if (!waitingLaunch || loadState == 0 || IsLaunchLive()) return;
    SignIn(waitingLaunch->user);
    // Without `tokenFor` the token stays empty until the login is answered, so the launch keeps
    // waiting and a later `Update` tries again.
    if (server.Token().empty()) return;
    launch = *std::exchange(waitingLaunch, std::nullopt);
    server.SetLanguage(launch.language);
    startDeadline = options.now() + kLongestStartSeconds;
    Push("startGame", {{"content", EncodedStartText()}});
}

std::string PhoneApp::EncodedStartText() const {
    Json start = {{"name", launch.game},
                  {"languageSettings", launch.language},
                  {"environment", AppServer::kEnvironment},
                  {"token", server.Token()}};
    if (!launch.extra.is_null()) start["extra"] = launch.extra;
    return ToBase64Url(Dump(start));
}

void PhoneApp::Close() {
    waitingLaunch.reset();
    overlays.DeclineAll();
    // Only asks the module to end the game. The launch stays live until the module reports that it
    // left, or, if the game was never entered, until the start deadline passes.
    Push("endCurrentGame", {{"name", launch.game}});
}

void PhoneApp::Push(const std::string& action, const Json& data) {
    Json message = {{"api", kActionPrefix + action}, {"data", data}};
    message["callback"] = "call";
    message["callbackId"] = std::to_string(++actionCount);
    options.deliver("OnAppInitiativeCall", Dump(message));
}

void PhoneApp::SignIn(std::int64_t user) {
    if (user == signedInUser) return;
    // The former user's balance must not show for the new one.
    balance.reset();
    server.SetToken(options.tokenFor ? options.tokenFor(user) : "");
    if (!options.tokenFor) {
        server.LogIn(user, [this, user](const ServerReply& reply) {
            if (user != signedInUser) return;
            if (reply.Succeeded()) {
                server.SetToken(reply.data);
                return RefreshBalance();
            }
            fmt::print(stderr, "host: cannot sign in: {}\n", reply.error);
            // Reads the waiting launch's language, so it has to come before that launch is dropped
            // below.
            overlays.ShowToast(Say(waitingLaunch.value_or(launch).language, Words::kCannotSignIn));
            // Lets a later `SignIn` of the same user try again instead of returning early. The
            // waiting launch goes too, or each `Update` would start another login.
            signedInUser = 0;
            waitingLaunch.reset();
        });
    }
    signedInUser = user;
}

void PhoneApp::RefreshBalance() {
    if (server.Token().empty()) return;
    server.Call({.path = "/api/user/wallet"}, [this, user = signedInUser](const ServerReply& reply) {
        if (const auto gold = GoldOf(reply); gold && user == signedInUser) balance = gold;
    });
}

void PhoneApp::OnLoadState(int state) {
    loadState = state;
    // From here the load state alone keeps the launch live, so a long game does not run into the
    // deadline.
    if (state == kGameEntered) startDeadline = 0;
    if (state == kGameLeft) {
        startDeadline = 0;
        overlays.DeclineAll();
        ShowWaitingToast(true);
    }
}

bool PhoneApp::IsLaunchLive() const {
    // In the background the clock is read as it stood on leaving, so a pending start cannot run
    // out there.
    return loadState == kGameEntered || awaySince.value_or(options.now()) < startDeadline;
}

void PhoneApp::SetInBackground(bool isAway) {
    if (isAway && !awaySince) awaySince = options.now();
    if (isAway || !awaySince) return;
    // Moves a pending deadline by the time away: sent at 100 with deadline 106, away from 102 to
    // 110, it becomes 114, and 4 seconds remain as before. One that had passed on leaving stays
    // passed.
    if (startDeadline > *awaySince) startDeadline += options.now() - *awaySince;
    awaySince.reset();
}

void PhoneApp::AskToClose(std::string message) {
    overlays.Open({.kind = "close",
                   .title = Say(launch.language, Words::kLeaveTitle),
                   .message = std::move(message),
                   .acceptText = Say(launch.language, Words::kLeave),
                   .declineText = Say(launch.language, Words::kStay),
                   .accepted = [this](std::int64_t) { Close(); }});
}

void PhoneApp::HandleStateRequests() {
    using Request = const ModuleRequest&;
    Handle("loadFinish", [this](Request request) { OnLoadState(request.Data().at("state")); });
    Handle("kilnGameClose", [this](Request request) {
        // Only the value 1 asks the user first; a missing key throws, and `OnCall` fails the
        // request.
        if (request.Data().at("isShowDialog") != 1) return Close();
        AskToClose(request.Data().value("showMsg", ""));
    });
    Handle("getToken", [this](Request request) { request.Succeed({{"token", server.Token()}}); });
    Handle("getGameInfo", [this](Request request) { request.Succeed({{"info", EncodedStartText()}}); });
    Handle("getLanguageSettings",
           [this](Request request) { request.Succeed({{"languageSettings", launch.language}}); });
    Handle("getEnvironment", [](Request request) { request.Succeed({{"environment", AppServer::kEnvironment}}); });

    // The first user owns the room, so that both roles can be tried.
    Handle("isRoomAdmin", [this](Request request) { request.Succeed({{"isRoomAdmin", int{launch.user == 1}}}); });
    Handle("getCacheDir", [this](Request request) {
        // Made absolute, so the module's path does not depend on a working directory, and created
        // before it is handed out.
        const std::filesystem::path folder = std::filesystem::absolute(options.dataFolder / "cache");
        std::filesystem::create_directories(folder);
        request.Succeed({{"dir", folder.string()}});
    });

    // The model viewer's events need no answer.
    Handle("orvik", [](Request) {});
}

}  // namespace KilnHost
