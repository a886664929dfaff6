/*
 * Drives the rank page against the sandbox's server: its lists are fetched in a chain, turned by
 * swipe and tab, fetched again after a failure, and its pictures let go. A test calls Open, acts
 * through the driver, then looks at the drawn page and the recorded requests. Taking requests or
 * host calls clears them, so a count covers what came since the previous take, and an added take
 * changes the counts after it.
 */
#include "lobby/LobbyTest.h"
#include "lobby/rank/CommonRankCanvas.h"
#include "platform/base/FrameLoop.h"
#include "sandbox/services/Rankings.h"

namespace AssetsLobbyCoreApp {
namespace {

class RankList : public DrawnLobbyTest {
protected:
    static constexpr const char* kRankPath = "/v2/api/game/rank";

    void SetUp() override {
        DrawnLobbyTest::SetUp();
        // Unranked in the world this week; second of all time, and first among friends.
        Sandbox().With([](KilnSandbox::Context& context) {
            context.Get<KilnSandbox::Rankings>().SetScoreSource("Quillon",
                                                                [](auto, bool thisWeek) { return thisWeek ? 1 : 725; });
        });
        EnterGame({.game = "Quillon"});
        driver->Wait(0.2);
    }

    void Open(const std::string& unit = "关") {
        CommonRankCanvas::Open([this] { ++closings; }, unit);
        driver->Wait(1);
    }

    // A positive distance drags to the right and turns back a page, a negative one turns forward.
    // The path is centred on x 375 and drifts 10 down: 400 runs from 175 to 575.
    void Swipe(float distance) {
        driver->Drag({{375 - distance / 2, 900}, {375 + distance / 2, 910}});
        driver->Wait(0.4);
    }

    static Ref<CommonRankCanvas> Page() { return The<CommonRankCanvas>("CommonRankCanvas"); }

    /// That page, and no other, fills the screen's width, and its tabs are selected.
    void ExpectInView(int page) {
        // Pages 0 to 3 are world week, world total, friends week and friends total. Page 2 is thus
        // in the upper half and even, and expects Friends and Week.
        EXPECT_EQ(Page()->CurrentPageIndex(), page);
        EXPECT_NEAR(driver->Require("Page" + std::to_string(page) + "/List/Rows/Item0").x, 0, 0.5) << page;
        EXPECT_TRUE(IsVisible(page < 2 ? "World/Image_SelectBg" : "Friends/Image_SelectBg"));
        EXPECT_TRUE(IsVisible(page % 2 == 0 ? "Week/Image_SelectBg" : "Total/Image_SelectBg"));
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(The<RectTransform>("Page" + std::to_string(other))->AnchoredPosition().x, 375 + 750 * other);
        }
    }

    int closings = 0;
};

TEST_F(RankList, SwipesAndTabsTurnThroughTheFourLists) {
    Open();
    std::vector<std::string> asked;
    std::multiset<std::string> portraits;
    for (const auto& request : Sandbox().TakeRequests()) {
        if (request.path == kRankPath) asked.push_back(request.Text("range") + " " + request.Text("periodType"));
        if (request.path.starts_with("/static/portraits/")) portraits.insert(request.path);
    }
    EXPECT_THAT(asked, ElementsAre("world week", "world total", "friend week", "friend total"));
    // The paths are kept in a multiset, so a second download of one picture would raise the count
    // past 12.
    EXPECT_THAT(portraits, SizeIs(12)) << "one download for each picture";
    EXPECT_EQ(TextOf("OwnRow/Text_NoInRank"), "未上榜");
    EXPECT_EQ(TextOf("Page0/List/Rows/Item3/Text_RankNum"), "4");
    EXPECT_EQ(TextOf("Page0/List/Rows/Item3/Score/Text_Desc"), "关");
    Shot("lobby-rank");

    for (const auto& [distance, page] :
         {std::pair(400, 0), {-150, 0}, {-400, 1}, {-400, 2}, {-400, 3}, {-400, 3}, {400, 2}}) {
        // On page 0 a swipe back stays there, and 150 is too short to turn; on page 3 a further
        // swipe forward changes nothing.
        Swipe(static_cast<float>(distance));
        ExpectInView(page);
    }
    EXPECT_EQ(TextOf("OwnRow/Text_RankNum"), "10");
    for (const auto& [tab, page] : {std::pair("Total", 3), {"World", 0}, {"Friends", 2}, {"Total", 3}}) {
        // World and Friends land on their week list, so World leads from page 3 to 0, not 1. Total
        // keeps the first level: 2 becomes 3.
        driver->Tap(tab);
        driver->Wait(0.4);
        ExpectInView(page);
    }
    EXPECT_TRUE(IsVisible("OwnRow/Image_Order"));
    Shot("lobby-rank-friends");

    // A jump that is cut short, at once or halfway.
    for (const double pause : {0.0, 0.1}) {
        // Without a pause the second choice comes before any frame has run; 0.1 seconds falls
        // within the turn. In both cases the later choice must win and no page may rest between
        // two places.
        Page()->SelectPageToggle(FirstLevelPage::世界榜, SecondLevelPage::周榜);
        if (pause > 0) driver->Wait(pause);
        Page()->SelectPageToggle(FirstLevelPage::好友榜, SecondLevelPage::总榜);
        driver->Wait(0.4);
        ExpectInView(3);
    }
}

TEST_F(RankList, AListScrollsAndATapShowsThatPlayerInTheHost) {
    Open();
    driver->Drag({{375, 1300}, {385, 500}});
    driver->Wait(4);
    EXPECT_EQ(Page()->CurrentPageIndex(), 0);
    EXPECT_FALSE(IsVisible("Item0"));
    EXPECT_THAT(TakeCalls("showUserPanel"), IsEmpty());

    driver->Tap(KilnHost::Point{375, 900});
    const std::vector<Json> panels = TakeCalls("showUserPanel");
    ASSERT_THAT(panels, SizeIs(1));
    EXPECT_THAT(panels[0]["user"], SizeIs(10));
    EXPECT_NEAR(driver->Require(panels[0]["user"]["nickname"]).Center().y, 900, 62);
}

TEST_F(RankList, AFailureStopsTheChainAndATapStartsItOver) {
    // Lets one request through and fails the second, once. The chain stops at 2 requests; the tap
    // begins again with the first list and makes 4, not just those still lacking.
    Sandbox().SetFault({.path = kRankPath, .kind = FaultKind::Status, .times = 1, .skip = 1});
    Open();
    EXPECT_THAT(TakeRequestPaths(kRankPath), SizeIs(2));
    Shot("lobby-rank-failed");
    driver->Tap("点击屏幕重试");
    driver->Wait(1);
    EXPECT_THAT(TakeRequestPaths(kRankPath), SizeIs(4));
    ExpectInView(0);
    TakeErrors();
}

// The rows draw their portraits again whenever one arrives or the list turns, and so ask again for one that failed: a
// few times after a failure of the network, and not at all once the picture itself has been refused.
TEST_F(RankList, APortraitThatFailsIsAskedForAFewTimesWhileTheListStaysAndAgainWhenItOpensAgain) {
    Open();
    const std::vector<std::string> portraits = TakeRequestPaths("/static/portraits/");
    ASSERT_THAT(portraits, Not(IsEmpty()));
    const std::string failing = portraits.front();
    driver->Tap("Btn_Close");
    driver->Wait(1);

    const struct {
        const char* name;
        FaultKind kind;
        std::size_t requests;
    } failures[] = {{"status 500", FaultKind::Status, 3}, {"a body announced over its limit", FaultKind::Huge, 1}};
    for (const auto& [name, kind, requests] : failures) {
        SCOPED_TRACE(name);
        Sandbox().SetFault({.path = failing, .kind = kind});
        Open();
        // Past each pause of asking again, and long after the last.
        for (const float distance : {-400.0F, 400.0F, -400.0F, 400.0F, -400.0F, 400.0F}) {
            Swipe(distance);
            driver->Wait(5);
        }
        driver->Wait(30);
        // The request made by Open is counted too, so 3 means two further tries. The fault still
        // holds when the page opens again below: giving up lasts no longer than one opening.
        EXPECT_THAT(TakeRequestPaths(failing), SizeIs(requests));
        driver->Tap("Btn_Close");
        driver->Wait(1);
        Open();
        EXPECT_THAT(TakeRequestPaths(failing), Not(IsEmpty()));
        driver->Tap("Btn_Close");
        driver->Wait(1);
        Sandbox().SetFault({.path = failing, .kind = FaultKind::None});
    }
    TakeErrors();
}

TEST_F(RankList, TheSweepKeepsOwnPicturesAndClosingReleasesTheRest) {
    std::string leader = "3";
    Sandbox().With([&](KilnSandbox::Context& context) {
        // The handler outlives this block. It holds leader by reference and reads it at each
        // request, so clearing the string later changes the next reply; host is a copy.
        context.Api(kRankPath, [&, host = context.GetAddresses().https](const KilnSandbox::Request&) {
            const auto entry = [&](const std::string& picture) {
                return Json{{"user", {{"portrait", host + "/static/portraits/" + picture + ".png"}}}};
            };
            return Json{{"ranks", leader.empty() ? Json::array() : Json::array({entry(leader)})}, {"me", entry("5")}};
        });
    });
    Open();
    const Ref<Texture> own = The<RawImage>("OwnRow/Image_portrait")->GetTexture();
    const Ref<Texture> leaders = The<RawImage>("Item0/Image_portrait")->GetTexture();
    ASSERT_TRUE(own && leaders);

    // The page is not opened again: during the wait it fetches by itself and finds the list empty.
    // The leader's picture goes, as no row shows it, while the player's own row still needs
    // picture 5. At 2 frames a second the 425 seconds are about 850 frames.
    leader.clear();
    FrameLoop::SetTargetFrameRate(2);
    driver->Wait(425);
    EXPECT_TRUE(own);
    EXPECT_FALSE(leaders);
    EXPECT_TRUE(IsVisible("Page0/Image_Empty"));
    Shot("lobby-rank-empty");

    driver->Tap("Btn_Close");
    // Drops the requests made so far, so that the last check covers the closed page alone.
    TakeRequestPaths();
    driver->Wait(301);
    EXPECT_FALSE(own);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(CommonRankCanvas::ShowUnit(), "分");
    EXPECT_THAT(TakeRequestPaths(kRankPath), IsEmpty());
}

}  // namespace
}  // namespace AssetsLobbyCoreApp
