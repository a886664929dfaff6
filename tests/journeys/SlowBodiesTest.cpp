#include <algorithm>

#include "framework/http/HttpCommon.h"
#include "games/quillon/postcards/PostcardJourney.h"

namespace QuillonApp::Testing {
namespace {

using namespace testing;
using KavriFramework::RequestUse;

constexpr const char* kStableTable = "/quillon/config/stable.json";
constexpr const char* kCardPicture = "/quillon/postcards/101.jpg";
/// The attempts of each file of the launch, and the pause after a failure of the network.
constexpr int kLaunchAttempts = 3;
constexpr Seconds kPauseBetweenAttempts = 1;
/// For the frames around the time-outs and the steps of the launch before and after the table.
constexpr Seconds kSlack = 5;

/// A server that sends its bodies at a byte a second, which never stalls a request: each download must still end by
/// its use's time-out, as a failure of the network does.
class SlowBodies : public PostcardJourney {
protected:
    SlowBodies() { options.display = KilnHost::Display::None; }

    void Drip(const std::string& path) { Sandbox().SetFault({.path = path, .kind = FaultKind::Drip}); }

    std::size_t RequestsOf(const std::string& path) { return std::ranges::count(TakeRequestPaths(), path); }
};

TEST_F(SlowBodies, ALaunchWhoseConfigTableDripsOffersItsRetryOnceTheTablesTimeOutsHavePassed) {
    const Seconds timeout = RequestUse::kConfigTable.timeout;
    StoreOnServer(PlayerState{}.ToUserData());
    Drip(kStableTable);
    driver->Start({.game = "Quillon"});
    driver->Wait(timeout - 1);
    EXPECT_FALSE(IsVisible("RetryButton")) << "the first attempt ended before its time-out";

    AwaitVisible("RetryButton", (kLaunchAttempts - 1) * (timeout + kPauseBetweenAttempts) + kSlack);
    EXPECT_EQ(RequestsOf(kStableTable), kLaunchAttempts);
    Sandbox().SetFault({.path = kStableTable});
    driver->Tap("RetryButton");
    AwaitEntry();
    TakeErrors();
}

// The album asks for a card's picture ahead, and the card for its own size of it: each download is asked for again once
// its time-out has passed, and not before.
TEST_F(SlowBodies, ACardWhosePictureDripsLeavesTheAlbumUsableAndItsDownloadsEndAtTheirTimeOut) {
    const Seconds timeout = RequestUse::kScreenPicture.timeout;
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
