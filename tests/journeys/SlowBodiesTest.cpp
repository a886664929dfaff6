#include <algorithm>

#include "framework/http/HttpCommon.h"
#include "framework/http/INetworkTimeout.h"
#include "games/quillon/postcards/PostcardJourney.h"
#include "platform/net/TransferTime.h"

namespace QuillonApp::Testing {
namespace {

using namespace testing;
using KavriFramework::RequestUse;

constexpr const char* kStableTable = "/quillon/config/stable.json";
constexpr const char* kCardPicture = "/quillon/postcards/101.jpg";
/// The largest bundle of the lyric game, 1.7 MB, whose size and the six bundles beside it give it more than 3 minutes.
constexpr const char* kUiBundle = "/Bundles/Android/QuillonPackage/1.0.0/quillonpackage_gameres_ui_";
/// The pause after a failure of the network of a file of the launch; a bundle is asked for again at once.
constexpr Seconds kPauseBetweenAttempts = 1;
/// A byte every 9 s, which never trips a stall time-out of 10 s.
constexpr Seconds kUnderTheStall = 9;
/// For the frames around the time-outs and the steps of the launch before and after the file.
constexpr Seconds kSlack = 5;

/// A server that drips its bodies, which never stalls a request: each download must still end by its use's time-out
/// or by the floor on the rate, whichever comes first, as a failure of the network does.
class SlowBodies : public PostcardJourney {
protected:
    SlowBodies() { options.display = KilnHost::Display::None; }

    void Drip(const std::string& path, Seconds pause = 1) {
        Sandbox().SetFault({.path = path, .kind = FaultKind::Drip, .value = pause});
    }

    std::size_t RequestsOf(const std::string& path) {
        return std::ranges::count_if(TakeRequestPaths(),
                                     [&](const std::string& taken) { return taken.starts_with(path); });
    }
};

// Each attempt at a bundle ends after the floor's window, not after the time of its size, and so the patch offers its
// retry after about a minute and a half in place of 13. Then a config table drips, which the frame-driven client that
// fetches it ends sooner still, as soon as no byte has come for 8 s.
TEST_F(SlowBodies, ALaunchWhoseBundleOrConfigTableDripsOffersItsRetryOnceEachRequestHasEnded) {
    const struct {
        const char* path;
        int attempts;
        /// What each attempt may take, and the pause after it.
        Seconds each;
        Seconds pause;
    } files[] = {
        {kUiBundle, 4, Kiln::TransferTime::kFloorWindow, 0},
        {kStableTable, 3, KavriFramework::INetworkTimeoutExtension::CHECK_TIMEOUT_SECOND, kPauseBetweenAttempts},
    };
    StoreOnServer(PlayerState{}.ToUserData());
    for (const auto& [path, attempts, each, pause] : files) {
        SCOPED_TRACE(path);
        Drip(path, kUnderTheStall);
        const Seconds start = host->Now();
        if (IsVisible("RetryButton")) {
            driver->Tap("RetryButton");
        } else {
            driver->Start({.game = "Quillon"});
        }
        driver->Wait(each - 1);
        EXPECT_FALSE(IsVisible("RetryButton")) << "the first attempt ended before its time";
        EXPECT_EQ(RequestsOf(path), 1u);

        AwaitVisible("RetryButton", (attempts - 1) * (each + pause) + kSlack);
        EXPECT_EQ(RequestsOf(path), attempts - 1);
        RecordProperty(std::string("retryAfterSeconds ") + path, std::to_string(host->Now() - start));
        Sandbox().SetFault({.path = path});
    }
    driver->Tap("RetryButton");
    AwaitEntry();
    TakeErrors();
}

// The album asks for a card's picture ahead, and the card for its own size of it: each download is asked for again once
// its time-out has passed, and not before.
TEST_F(SlowBodies, ACardWhosePictureDripsLeavesTheAlbumUsableAndItsDownloadsEndAtTheirTimeOut) {
    const Seconds timeout = std::min(RequestUse::kScreenPicture.timeout, Kiln::TransferTime::kFloorWindow);
    Receive({101, 102});
    Drip(kCardPicture);
    const Seconds dripFrom = host->Now();
    OpenAlbum();
    driver->Wait(2);
    ASSERT_EQ(Part<UiList>("receiveList")->ItemCount(), 2);
    TapCell("receiveList", 1, {}, 3);
    const std::size_t downloads = RequestsOf(kCardPicture);
    EXPECT_GE(downloads, 1u);
    const Seconds lastAsked = host->Now();

    driver->Wait(dripFrom + timeout - 1 - host->Now());
    EXPECT_EQ(RequestsOf(kCardPicture), 0u) << "asked for again before its time-out";
    driver->Wait(lastAsked + timeout + kPauseBetweenAttempts + kSlack - host->Now());
    EXPECT_EQ(RequestsOf(kCardPicture), downloads) << "each download ends at its time-out, and is asked for again";
    EXPECT_EQ(driver->Scene(), "Start");
    EXPECT_EQ(Part<UiList>("receiveList")->ItemCount(), 2);
    LeaveGame();
    TakeErrors();
}

}  // namespace
}  // namespace QuillonApp::Testing
