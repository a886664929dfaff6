/*
 * Checks that 10,000 channel publications arrive in order through a real client and sandbox
 * server, and compares the cost of decoding one such frame with a bare JSON parse. CountDelivered
 * subscribes, publishes numbered bets and runs frames until Counter has seen them all or patience
 * runs out. The decoding is timed beforehand on a single frame built from the same Bet.
 */
#include <nlohmann/json.hpp>

#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "realtime/Client.h"
#include "realtime/FrameCodec.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/Channels.h"
#include "support/Report.h"
#include "support/TempFolder.h"

using namespace KavriFramework;

namespace {

constexpr int kPublications = 10000;
constexpr Seconds kPatience = 60;

Json Bet(int number) {
    Json cards = Json::array();
    for (int pattern = 1; pattern <= 5; ++pattern)
        cards.push_back({{"cardPattern", pattern}, {"investKd", 1200}, {"investCount", 17}});
    return {{"action", "pokerThreeInvest"},
            {"sendTime", 1767225600000},
            {"number", number},
            {"content", {{"cards", cards}, {"my", {{"userId", 1}, {"period", 20260101}, {"permitInvestCount", 2}}}}}};
}

struct Counter : SubscriptionEventListener {
    void OnPublication(Subscription&, const PublicationEvent& event) override {
        // Only the next expected number counts. If 0, 1, 3, 2, 4 arrive, the count stops at 3,
        // because 3 came too early and is not remembered. A message without a number reads as -1,
        // which never matches.
        if (JsonMemberOr(ParseJson(event.Data), "number", -1) == inOrder) ++inOrder;
    }
    int inOrder = 0;
};

// The limit applies to the clock's reading, not to the time since the call, so both waits in
// CountDelivered share it. Running out of time is no error: the caller simply goes on.
void RunUntil(FunctionRef<bool()> done) {
    while (!done() && Clock::Now() < kPatience) FrameLoop::RunFrame();
}

int CountDelivered() {
    // Declared first and so destroyed last, after the sandbox and the runtime that use folders
    // inside it.
    const Testing::TempFolder folder;
    KilnSandbox::Sandbox sandbox({.dataFolder = folder / "sandbox"});
    const Runtime runtime({.persistentFolder = folder / "module",
                           .builtInFolder = Testing::BuildFolder() / "content/builtin",
                           .settings = Files::Read(sandbox.SettingsFile())});
    RegisterEngine();
    RegisterFramework();
    ITreeNodeExtend::Create<TreeNodeRoot>(nullptr);

    const auto counter = std::make_shared<Counter>();
    const auto client = Client::Create(sandbox.GetAddresses().wss + "/connection/websocket",
                                       {.Token = sandbox.TokenFor(1)}, nullptr, false);
    const auto subscription = client->NewSubscription("table", counter);
    client->Connect();
    subscription->Subscribe();
    // Publishing waits for the subscription, because a missed number 0 would hold the count at 0
    // for good.
    RunUntil([&] { return subscription->GetState() == SubscriptionState::SUBSCRIBED; });
    sandbox.With([](KilnSandbox::Context& context) {
        for (int number = 0; number < kPublications; ++number)
            context.Get<KilnSandbox::Channels>().Publish("table", Bet(number));
    });
    RunUntil([&] { return counter->inOrder == kPublications; });
    // After a timeout this is below kPublications, which shows as a missed bound in the report.
    return counter->inOrder;
}

}  // namespace

int main() {
    const std::string frame = Json{{"push", {{"channel", "table"}, {"pub", {{"data", Bet(1)}, {"offset", 1}}}}}}.dump();
    const double bare = Bench::MedianSeconds(kPublications, [&] { std::ignore = Json::parse(frame); });
    const double decoded = Bench::MedianSeconds(kPublications, [&] { FrameCodec::ConvertJsonToReply(frame); });
    Bench::AtLeast("Channel publications delivered in order, of 10,000", CountDelivered(), kPublications, "");
    Bench::AtMost("Decoding a channel frame / a bare JSON parse", decoded / bare, 10, "x",
                  fmt::format("{:.1f} us / {:.1f} us, {} bytes", decoded * 1e6, bare * 1e6, frame.size()));
}
