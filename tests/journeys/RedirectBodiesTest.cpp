#include <algorithm>

#include "games/quillon/postcards/PostcardJourney.h"

namespace QuillonApp::Testing {
namespace {

using namespace testing;

/// What the sandbox may make of a redirect's body for one request that is cut off: the little that the client takes,
/// and what the kernels of both ends hold on its way (a few megabytes on loopback). Either body is far longer.
constexpr std::uint64_t kMostMadePerRequest = 16 << 20;
/// Long enough for a background download to have tried all its attempts.
constexpr double kAttemptsSeconds = 6;

/// A server whose redirects carry a huge or an endless body before the file that it then serves, on the way of a
/// launch (a bundle, a config table, a song) and of the album (thumbnails). Each such request ends as too long at the
/// redirect, the sandbox is cut off, and the screen goes on as after a failure of the network.
class RedirectBodies : public PostcardJourney {
public:
    RedirectBodies() { options.display = KilnHost::Display::None; }

    struct Step {
        const char* name;
        std::string path;
        FaultKind kind;
        /// Leads the module into fetching `path`, and waits for the screen that follows its failure.
        void (RedirectBodies::*go)();
        /// Whether its client logs each failure with its address. The package downloader tells only the patch window.
        bool isLogged = true;
    };

    void StartUntilRetry() {
        driver->Start({.game = "Quillon"});
        AwaitVisible("RetryButton");
    }
    void RetryUntilRetry() {
        driver->Tap("RetryButton");
        driver->Wait(1);
        AwaitVisible("RetryButton");
    }
    void RetryUntilEntry() {
        driver->Tap("RetryButton");
        AwaitEntry();
        driver->Wait(kAttemptsSeconds);
    }
    void EnterAgain() {
        LeaveGame();
        Relaunch();
        driver->Wait(kAttemptsSeconds);
    }
    void OpenTheAlbum() {
        Tap("postcardButton");
        driver->Wait(kAttemptsSeconds);
        EXPECT_EQ(Part<UiList>("receiveList")->ItemCount(), 2) << "the album shows its cards";
    }
    void OpenTheAlbumAgain() {
        LeaveGame();
        Relaunch();
        OpenTheAlbum();
    }

protected:
    /// Runs the step with its fault in force, and checks what reached the sandbox and what the module logged.
    void Walk(const Step& step) {
        SCOPED_TRACE(step.name);
        Sandbox().SetFault({.path = step.path, .kind = step.kind});
        const std::uint64_t madeBefore = Sandbox().RedirectBodyBytes();
        (this->*step.go)();
        Sandbox().SetFault({.path = step.path});
        const std::uint64_t made = Sandbox().RedirectBodyBytes() - madeBefore;

        std::vector<int> statuses;
        for (const KilnSandbox::LoggedRequest& request : Sandbox().TakeRequests()) {
            if (request.path.starts_with(step.path)) statuses.push_back(request.status);
        }
        const std::vector<std::string> lines = TakeLog();
        const auto isCut = [&](const std::string& line) {
            return line.find(step.path) != std::string::npos &&
                   line.find("A redirect's body is longer than") != std::string::npos;
        };
        EXPECT_THAT(statuses, AllOf(Not(IsEmpty()), Each(302))) << "asked for, and no redirect followed";
        if (step.isLogged) {
            EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(lines, isCut)), statuses.size())
                << "each too long";
        }
        EXPECT_LE(made, statuses.size() * kMostMadePerRequest);
        RecordProperty(std::string("madeBytes") + step.name, std::to_string(made));
        RecordProperty(std::string("requests") + step.name, std::to_string(statuses.size()));
        TakeErrors();
    }
};

TEST_F(RedirectBodies, EndEachRequestAsTooLongCutTheServerOffAndTheScreenGoesOn) {
    const std::string bundles = "/Bundles/Android/QuillonPackage/1.0.0/quillonpackage_gameres_";
    const std::string config = "/quillon/config/stable";
    const std::string songs = "/quillon/audio/";
    const std::string thumbnails = kPictures + "101_small";
    // In this order: each step fetches what the one before could not, and a file once fetched is kept.
    const Step steps[] = {
        {"HugeBeforeABundle", bundles, FaultKind::HugeRedirect, &RedirectBodies::StartUntilRetry, false},
        {"EndlessBeforeABundle", bundles, FaultKind::EndlessRedirect, &RedirectBodies::RetryUntilRetry, false},
        {"HugeBeforeAConfigTable", config, FaultKind::HugeRedirect, &RedirectBodies::RetryUntilRetry},
        {"EndlessBeforeAConfigTable", config, FaultKind::EndlessRedirect, &RedirectBodies::RetryUntilRetry},
        {"HugeBeforeASong", songs, FaultKind::HugeRedirect, &RedirectBodies::RetryUntilEntry},
        {"EndlessBeforeASong", songs, FaultKind::EndlessRedirect, &RedirectBodies::EnterAgain},
        {"HugeBeforeAThumbnail", thumbnails, FaultKind::HugeRedirect, &RedirectBodies::OpenTheAlbum},
        {"EndlessBeforeAThumbnail", thumbnails, FaultKind::EndlessRedirect, &RedirectBodies::OpenTheAlbumAgain},
    };
    Receive({101, 102});
    StoreOnServer(PlayerState{}.ToUserData());
    for (const Step& step : steps) Walk(step);
    EXPECT_EQ(driver->Scene(), "Start");
}

/// The statuses of the requests whose path begins so.
std::vector<int> StatusesOf(const std::vector<KilnSandbox::LoggedRequest>& requests, const std::string& path,
                            int* withToken = nullptr) {
    std::vector<int> statuses;
    for (const KilnSandbox::LoggedRequest& request : requests) {
        if (!request.path.starts_with(path)) continue;
        statuses.push_back(request.status);
        if (withToken && request.user != 0) ++*withToken;
    }
    return statuses;
}

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& path, const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count_if(lines, [&](const std::string& line) {
        return line.find(path) != std::string::npos && line.find(text) != std::string::npos;
    }));
}

// Through the redirects of a server in the wrong hands. The album's list of received cards, a request with the
// player's login token, answers with a redirect to another port of its host, as if to another server there; the cards'
// thumbnails with a chain of redirects whose heads are fat; the senders' portraits with a redirect that names no
// address.
TEST_F(RedirectBodies, ATokenStaysWithItsOriginFatHeadsAreCutAndAnEmptyLocationIsTheReply) {
    const std::string received = kApi + "received";
    const std::string thumbnail = kPictures + "101_small";
    const std::string portraits = "/static/portraits/";
    Receive({101, 102});
    StoreOnServer(PlayerState{}.ToUserData());

    Fault(received, FaultKind::PortRedirect);
    Relaunch();
    Sandbox().TakeRequests();
    Tap("postcardButton");
    driver->Wait(kAttemptsSeconds);
    int withToken = 0;
    const std::vector<int> lists = StatusesOf(Sandbox().TakeRequests(), received, &withToken);
    EXPECT_THAT(lists, AllOf(Not(IsEmpty()), Each(302))) << "nothing reached the other port";
    EXPECT_EQ(withToken, static_cast<int>(lists.size()));
    Fault(received, FaultKind::None);
    TakeErrors();
    TakeLog();

    LeaveGame();
    Fault(thumbnail, FaultKind::FatRedirect);
    Fault(portraits, FaultKind::EmptyRedirect);
    Relaunch();
    Sandbox().TakeRequests();
    OpenTheAlbum();
    const std::vector<std::string> lines = TakeLog();
    const std::vector<KilnSandbox::LoggedRequest> requests = Sandbox().TakeRequests();
    Sandbox().SetFault({.path = thumbnail});
    Sandbox().SetFault({.path = portraits});

    const std::vector<int> thumbnails = StatusesOf(requests, thumbnail);
    const std::size_t cut = CountLines(lines, thumbnail, "heads of the reply and its redirects are longer than");
    EXPECT_GE(cut, 1U);
    EXPECT_THAT(thumbnails, Each(302));
    EXPECT_EQ(thumbnails.size(), 2 * cut) << "each fetch cut in its second head, within 300 KB of heads";

    const std::vector<int> portraitStatuses = StatusesOf(requests, portraits);
    const std::size_t refusedPortraits = CountLines(lines, portraits, "302");
    EXPECT_GE(refusedPortraits, 1U);
    EXPECT_THAT(portraitStatuses, Each(302));
    EXPECT_EQ(portraitStatuses.size(), refusedPortraits) << "one request for each fetch";
    TakeErrors();
    RecordProperty("thumbnailFetches", std::to_string(cut));
    RecordProperty("thumbnailRequests", std::to_string(thumbnails.size()));
    RecordProperty("portraitFetches", std::to_string(refusedPortraits));
    RecordProperty("portraitRequests", std::to_string(portraitStatuses.size()));
}

// A redirect's page is thrown away beside the body's limit, so that a bundle, whose limit is its exact size, arrives
// behind one longer than itself.
TEST_F(RedirectBodies, ABundleArrivesBehindARedirectWhosePageIsLongerThanItself) {
    const std::string configBundle =
        "/Bundles/Android/AssetsLobbyCorePackage/1.0.0/assetslobbycorepackage_gameres_config_";
    Sandbox().SetFault({.path = configBundle, .kind = FaultKind::HugeRedirect, .value = 1024});
    Launch(PlayerState{});
    EXPECT_THAT(StatusesOf(Sandbox().TakeRequests(), configBundle), ElementsAre(302, 200));
}

}  // namespace
}  // namespace QuillonApp::Testing
