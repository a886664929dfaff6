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

TEST_F(SlowBodies, ACardWhosePictureDripsLeavesTheAlbumUsableAndItsDownloadEndsAtItsTimeOut) {
    Receive({101, 102});
    Drip(kCardPicture);
    OpenAlbum();
    driver->Wait(2);
    ASSERT_EQ(Part<UiList>("receiveList")->ItemCount(), 2);
    TapCell("receiveList", 1, {}, 3);
    EXPECT_EQ(RequestsOf(kCardPicture), 1);

    driver->Wait(RequestUse::kScreenPicture.timeout - kSlack);
    EXPECT_EQ(RequestsOf(kCardPicture), 0) << "asked for again before its time-out";
    driver->Wait(2 * kSlack + kPauseBetweenAttempts);
    EXPECT_EQ(RequestsOf(kCardPicture), 1) << "the first download ended at its time-out, and the next began";
    EXPECT_EQ(driver->Scene(), "Start");
    EXPECT_EQ(Part<UiList>("receiveList")->ItemCount(), 2);
    LeaveGame();
    TakeErrors();
}

}  // namespace
}  // namespace QuillonApp::Testing
