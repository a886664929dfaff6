#pragma once

#include <filesystem>
#include <map>

#include "host/app/AppServer.h"
#include "host/app/ModuleRequest.h"
#include "host/app/Overlays.h"

namespace KilnHost {

/// What a start command names.
struct Launch {
    std::string game;
    std::int64_t user = 1;
    int language = 0;
    Json extra;  ///< Null for none.
};

/// The phone app's side of the bridge: it starts and closes games and answers the module's requests.
/// It knows the module only by the JSON texts. One thread.
class PhoneApp {
public:
    struct Options {
        std::filesystem::path dataFolder;
        std::filesystem::path settingsFile;
        std::filesystem::path modelFile;  ///< What the model viewer shows when a launch has no `extra`.
        Deliver deliver;
        std::function<double()> now;  ///< Seconds since 1970.

        /// Knows a user's token without asking the server. Optional.
        std::function<std::string(std::int64_t user)> tokenFor;

        /// Whether the module shows an object whose path ends with these names. Optional: without it, what waits for
        /// the module's screen shows at once.
        std::function<bool(const std::string& names)> isShown;
        /// The top edge, in screen pixels, of such an object; none while the module shows none. Optional.
        std::function<std::optional<float>(const std::string& names)> topOf;

        /// Echoes on standard error the requests that a desktop has nothing to show for.
        bool verbose = false;
    };
    using Handler = std::function<void(const ModuleRequest&)>;

    explicit PhoneApp(Options options);
    PhoneApp(const PhoneApp&) = delete;
    PhoneApp& operator=(const PhoneApp&) = delete;

    /// Takes a call of the module, and never throws.
    void OnCall(const std::string& method, const std::string& text);

    /// Moves the bytes of its own HTTP calls. True when there were any.
    bool Poll() { return server.Http().Poll(); }

    /// Once a frame.
    void Update();

    /// Closes the running game, if any, and sends the start command once the module has reported load state 1, or 3
    /// after that game, and the launch's user is signed in.
    void Start(Launch launch);
    bool IsStartWaiting() const { return waitingLaunch.has_value(); }
    void Close();

    /// Closes once the user has confirmed.
    void AskToClose(std::string message = {});

    /// The latest that the module reported; 0 before the first.
    int LoadState() const { return loadState; }

    /// Also while a start is on its way. One that the module ignores stops counting after a while.
    bool IsGameOpen() const { return IsLaunchLive() || IsStartWaiting(); }

    /// From sending a start until the module reports that the lobby is back, or ignores the start.
    bool IsLaunchLive() const;

    /// The module's time stands still in the background, so the wait for a start to take effect does too.
    void SetInBackground(bool isAway);

    /// The running game, or the last one.
    const Launch& CurrentLaunch() const { return launch; }

    /// Sends one of the host's own actions, such as "openPostCard".
    void Push(const std::string& action, const Json& data);

    /// As when the user taps a postcard in a chat: the lyric puzzle shows its postcards, and is started if need be.
    void OpenPostcard(std::int64_t postcardId, Launch player);

    /// Answers the requests of one api, named without the common prefix. It replaces an earlier handler.
    void Handle(const std::string& api, Handler handler) { handlers[api] = std::move(handler); }
    /// So that a test can wrap one. Empty when there is none.
    Handler HandlerOf(const std::string& api) const;

    void SignIn(std::int64_t user);

    /// The user's play money as last heard; none before that.
    std::optional<std::int64_t> Balance() const { return balance; }
    void SetBalance(std::int64_t gold) { balance = gold; }
    void RefreshBalance();

    /// What a toast waits for: the module shows `cue`. It gives up `longestAfterOpening` seconds after the module
    /// shows `opening`, what comes first on the way to `cue` (at once when there is none), and after `longestWait`
    /// seconds in any case. While the module shows `above`, the toast ends above it.
    struct ToastCue {
        std::string cue;
        std::string opening;
        double longestAfterOpening = 0;
        double longestWait = 0;
        std::string above;
    };

    /// Shows a toast once the module shows its cue, so that it does not tell what the game has yet to show, or when
    /// the wait is up, and at once when the game ends. It replaces one that still waits.
    void ToastWhenShown(std::string text, ToastCue cue);

    /// `Options::topOf`, or none without it.
    std::optional<float> TopOf(const std::string& names) const;

    AppServer& Server() { return server; }
    Overlays& GetOverlays() { return overlays; }
    const std::filesystem::path& DataFolder() const { return options.dataFolder; }
    bool IsVerbose() const { return options.verbose; }

private:
    struct WaitingToast {
        std::string text;
        ToastCue cue;
        double latest = 0;  ///< Seconds since 1970.
        bool hasOpened = false;
    };

    void HandleStateRequests();
    /// Once its cue shows or its time is up, or with `now` at once.
    void ShowWaitingToast(bool now);
    void OnLoadState(int state);
    void SendWaitingStart();
    std::string EncodedStartText() const;

    Options options;
    AppServer server;
    Overlays overlays;
    std::map<std::string, Handler> handlers;

    Launch launch;
    std::optional<Launch> waitingLaunch;
    std::optional<WaitingToast> waitingToast;
    std::int64_t signedInUser = 0;
    std::optional<std::int64_t> balance;
    int loadState = 0;
    double startDeadline = 0;
    std::optional<double> awaySince;
    int actionCount = 0;
};

}  // namespace KilnHost
