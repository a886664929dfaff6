#include "framework/FrameworkTest.h"
#include "framework/analytics/EventReportManager.h"
#include "framework/bridge/AppBridge.h"
#include "sandbox/Sandbox.h"

namespace KavriFramework {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class BridgeReports : public FrameworkTest {
protected:
    bool PumpPeers() override { return sandbox.Poll(); }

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
    bridge->ZamboSettleAccounts(120);
    RunFor(10);

    std::string reported;
    for (const auto& request : sandbox.TakeRequests()) reported += request.body;
    EXPECT_THAT(reported,
                AllOf(HasSubstr("pokerThree.settleAccounts"), Not(HasSubstr("SECRET")), Not(HasSubstr("UNREPORTED"))));
}

}  // namespace
}  // namespace KavriFramework
