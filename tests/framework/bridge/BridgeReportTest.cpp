/*
 * Sends calls through the app bridge in both directions, then reads back what a sandbox server
 * received, to pin down which messages are reported and how much of a long one is kept. Each test
 * points the report manager at the sandbox's address, makes its calls, lets ten seconds run and
 * then takes the requests. The sandbox is polled through PumpPeers, so the posts are exchanged
 * while RunFor runs and must not be taken before it.
 */
#include "framework/FrameworkTest.h"
#include "framework/analytics/EventReportManager.h"
#include "framework/bridge/AppBridge.h"
#include "sandbox/Sandbox.h"

namespace KavriFramework {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Le;
using testing::Not;
using testing::SizeIs;

class BridgeReports : public FrameworkTest {
protected:
    bool PumpPeers() override { return sandbox.Poll(); }

    // The sandbox runs on the test's own clock, so its time advances with RunFor.
    KilnSandbox::Sandbox sandbox{{.dataFolder = folder / "sandbox", .clock = [this] { return Monotonic(); }}};
};

TEST_F(BridgeReports, OnlyReportedKindsReachTheAnalyticsServer) {
    EventReportManager::Instance()->SetAppName("Kiln").SetCodeVersion("1").SetLogServerUrl(sandbox.GetAddresses().http +
                                                                                           "/api/app/event");
    const Ref<AppBridge> bridge = AppBridge::Instance();
    bridge->Toast("UNREPORTED");
    bridge->OnHostCall("OnGetGameInfoCallback", R"({"errno":0,"data":{"info":"SECRET"}})");
    bridge->OnHostCall("OnGetUserTokenCallback", R"({"errno":0,"data":{"token":"SECRET"}})");
    bridge->OnAppInitiativeCall(R"({"api":"kiln.kilnlobby.startGame","data":{"content":"SECRET"}})");
    // This call is the one whose name must turn up in the report. Without it the checks for absent
    // texts would also pass if nothing were sent at all.
    bridge->ZamboSettleAccounts(120);
    RunFor(10);

    std::string reported;
    for (const auto& request : sandbox.TakeRequests()) reported += request.body;
    EXPECT_THAT(reported,
                AllOf(HasSubstr("pokerThree.settleAccounts"), Not(HasSubstr("SECRET")), Not(HasSubstr("UNREPORTED"))));
}

// The caller still gets the whole text: only what is logged and reported is cut.
TEST_F(BridgeReports, ALongHostTextIsLoggedAndReportedAsItsStartAndLength) {
    EventReportManager::Instance()->SetAppName("Kiln").SetCodeVersion("1").SetLogServerUrl(sandbox.GetAddresses().http +
                                                                                           "/api/app/event");
    const Ref<AppBridge> bridge = AppBridge::Instance();
    // Hides the fixture's folder. It starts empty, so the comparison below also proves that the
    // callback ran.
    std::string folder;
    bridge->GetCacheDir([&](bool, const std::string& dir) { folder = dir; }, "file");
    const std::string dir(1 << 20, 'd');
    // The text before the directory takes 26 bytes and the text after it 3, so the reply is
    // 1048576 + 29 = 1048605 bytes long, the length that the log and the report must name.
    const std::string reply = R"({"errno":0,"data":{"dir":")" + dir + "\"}}";
    Scenes::DeliverHostCall("AppBridge", "OnGetCacheDirCallback", reply);
    // Here the method's name is the long text, and it names no known method. The one error
    // expected must shorten the name as well.
    Scenes::DeliverHostCall("AppBridge", std::string(1 << 20, 'm'), "{}");
    RunFor(10);

    EXPECT_EQ(folder, dir);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("m…(1048576 bytes) on AppBridge")));
    const std::vector<std::string> lines = TakeLog();
    EXPECT_THAT(lines, Each(SizeIs(Le(8192))));
    // The first 2048 bytes stay: the 26 bytes of JSON before the directory and 2022 of its
    // letters.
    EXPECT_THAT(lines, Contains(HasSubstr("jsonStr: " + reply.substr(0, 2048) + "…(1048605 bytes)")));
    const auto posts = sandbox.TakeRequests();
    EXPECT_THAT(posts, Contains(testing::Field(&KilnSandbox::Request::body, HasSubstr("…(1048605 bytes)"))));
    for (const auto& post : posts) EXPECT_THAT(post.body, SizeIs(Le(8192)));
}

}  // namespace
}  // namespace KavriFramework
