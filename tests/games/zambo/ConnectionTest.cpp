/*
 * Tests how the card game keeps its realtime channel and what it does with bad or foreign data.
 * The player sits down, then a test drops the socket, sets a fault or publishes a message by hand,
 * and reads the result from the request log, the screen and the game logic. The request log is
 * emptied before the step of interest, so the counts cover that step alone. The clock matters
 * throughout, since a lost channel is opened again after five seconds.
 */
#include "games/zambo/ZamboTest.h"
#include "games/zambo/game/ZamboNet.h"
#include "games/zambo/game/ZamboTracker.h"
#include "host/DriveProtocol.h"
#include "sandbox/services/Analytics.h"

namespace Zambo {
namespace {

using Connection = ZamboTest;

TEST_F(Connection, ADroppedSocketReturnsAfterFiveSecondsAndThereAreNeverTwo) {
    SitDown();
    // A second drop shows that the reconnect is armed again after it has been used.
    for (int drop = 0; drop < 2; ++drop) {
        TakeRequestPaths();
        KilnHost::ExecuteDriveLine(*driver, R"({"do":"dropChannels"})");
        driver->Wait(4.8);
        EXPECT_THAT(TakeRequestPaths(kSocketPath), IsEmpty());
        // Together the waits make 5.4 seconds, just past the delay. The request must fall between
        // 4.8 and 5.4.
        driver->Wait(0.6);
        EXPECT_TRUE(IsSubscribed());
    }

    // After a mere error the old client is still connected when it is replaced.
    TakeRequestPaths();
    ZamboNet::Instance()->WsState = WsState::None;
    Logic()->TryConnectRealtime();
    // Two calls in a row must still lead to one opening. Twelve seconds leave room for a second
    // delay of five seconds to show itself.
    Logic()->TryConnectRealtime();
    driver->Wait(12);
    EXPECT_THAT(TakeRequestPaths(kSocketPath), SizeIs(1));
    EXPECT_EQ(Channels().ConnectionCount(), 1);
}

TEST_F(Connection, TheChannelReturnsWhetherOrNotTheServerInvitesIt) {
    SitDown();
    for (const int code : {3001, 3503}) {
        SCOPED_TRACE(code);
        TakeRequestPaths();
        Channels().Disconnect(code, "shutdown");
        driver->Wait(12);
        EXPECT_THAT(TakeRequestPaths(kSocketPath), SizeIs(1));
        EXPECT_EQ(Channels().ConnectionCount(), 1);
        // The code doubles as the stake total, so each round expects a different number. The text
        // can only match if this message came through the new channel.
        Publish("pokerThreeInvest", {{"cards", {{"pair", code}}}, {"my", {{"userId", 2}}}});
        EXPECT_EQ(TextOf("Ya_pair/Text_YaNum"), std::to_string(code));
    }
}

TEST_F(Connection, RefusedAndSilentOpeningsAreTriedAgain) {
    for (const FaultKind kind : {FaultKind::Status, FaultKind::Stall}) {
        // The fault hits two openings and the third succeeds, hence three requests below.
        Sandbox().SetFault({.path = kSocketPath, .kind = kind, .times = 2});
        EnterGame({.game = "Zambo"});
        Await("the channel", [&] { return IsSubscribed(); }, 90);
        EXPECT_THAT(TakeRequestPaths(kSocketPath), SizeIs(3));
        LeaveGame();
    }
}

TEST_F(Connection, ADeliberateDisconnectArmsTheReconnect) {
    SitDown();
    Logic()->ShowNetRetry();
    // Still disconnected at 4.5 seconds and subscribed at 5.5: the deliberate disconnect uses the
    // same delay as a dropped socket.
    driver->Wait(4.5);
    EXPECT_EQ(Channels().ConnectionCount(), 0);
    driver->Wait(1);
    EXPECT_TRUE(IsSubscribed());
}

TEST_F(Connection, AnEmptyOrUnreadableReplyEndsInTheRetryPanel) {
    const Json realtime = {{"realtime", {{"ws", Sandbox().GetAddresses().wss}}}};
    // The first two cases fail on the configuration, which is null or lacks the realtime address.
    // The last two get past it and fail on the snapshot, which is a string or has no invest
    // record.
    const std::pair<Json, Json> replies[] = {
        {nullptr, nullptr}, {Json::object(), nullptr}, {realtime, "<html>"}, {realtime, {{"my", Json::object()}}}};
    for (const auto& [configuration, snapshot] : replies) {
        Sandbox().With([&](KilnSandbox::Context& context) {
            context.Api("/api/poker/three/conf",
                        [configuration](const KilnSandbox::Request&) { return configuration; });
            context.Api(kHomePath, [snapshot](const KilnSandbox::Request&) { return snapshot; });
        });
        EnterGame({.game = "Zambo"});
        AwaitVisible("UIRetryPanel/BtnParent/Btn_Retry", 3);
        AwaitGone("Image_SliderBar", 3);
        EXPECT_FALSE(Logic()->Invest);
        // The list must match exactly, so each case reports one error and does not repeat it.
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("unreadable")));
        driver->Tap("UIRetryPanel/BtnParent/Btn_Close");
        AwaitLoadState(3);
    }
}

TEST_F(Connection, AReplyWithoutAServerTimeDoesNotSetTheClock) {
    Sandbox().With([](KilnSandbox::Context& context) {
        // Route lets the test write the whole reply, envelope included, so it can leave the server
        // time out.
        context.Route(kHomePath, [&context](const KilnSandbox::Request&) {
            // The result is due 40,000 ms after the server's present time, which is where the
            // countdown of 40 below comes from.
            const Json data = {{"invest", {{"period", 5}, {"result", context.NowMs() + 40'000}}}};
            return KilnSandbox::Response{.body = Json{{"errno", 0}, {"data", data}}.dump()};
        });
    });
    SitDown();
    Publish("pokerThreeTimeCalibration", Json::object(), static_cast<std::int64_t>(host->WallTime() * 1000));
    EXPECT_NEAR(Logic()->TimeCount, 40, 1);
    // A missing time read as zero would have put the clock in 1970.
    EXPECT_THAT(ZamboTracker::ServerTimeText(0), Not(StartsWith("1970")));
}

TEST_F(Connection, OtherPlayersBetsChangeOnlyTheSharedFigures) {
    SitDown();
    const auto stateOf = [](int user, std::int64_t period, int kd) {
        return Json{{"userId", user}, {"period", period}, {"permitInvestCount", 1}, {"cards", {{"pair", kd}}}};
    };
    Publish("pokerThreeInvest", {{"cards", {{"pair", 1'000'000}}}, {"my", stateOf(2, 0, 50)}});
    Publish("pokerThreeIncreaseInvest", {{"my", stateOf(2, 0, 70)}});
    // This is the player's own record but for period 7, which is not the one in play. Its total of
    // 3 must not replace the one shown, nor may it count as joining.
    Publish("pokerThreeInvest", {{"cards", {{"pair", 3}}}, {"my", stateOf(1, 7, 50)}});
    // Totals above 999,999 are cut to this text, here for 1,000,000.
    EXPECT_EQ(TextOf("Ya_pair/Text_YaNum"), "999999+");
    EXPECT_FALSE(Logic()->IsJoin());

    // The smaller figure arrives last and must not lower the stake shown.
    for (const int kd : {100'000, 40}) Publish("pokerThreeIncreaseInvest", {{"my", stateOf(1, 0, kd)}});
    driver->Wait(0.3);
    EXPECT_EQ(TextOf("Ya_pair/Text_AddValue"), "100,000");
    driver->Tap("Ya_pair");
    driver->Wait(0.2);
    EXPECT_FALSE(HostPrompt()) << "too much to raise";
}

TEST_F(Connection, APublicationWithoutItsRecordFailsAndChangesNothing) {
    SitDown();
    Stake("pair", 100);
    // Gives the total a known value. Together with the stake of 100 it shows whether a rejected
    // message has changed anything.
    Publish("pokerThreeInvest", {{"cards", {{"pair", 3001}}}, {"my", {{"userId", 2}}}});
    const Json mine = {{"userId", 1}, {"permitInvestCount", 1}, {"cards", {{"pair", 40}}}};
    const Json unreadable[] = {
        {{"action", "pokerThreeInvest"}},
        {{"action", "pokerThreeInvest"}, {"content", {{"cards", {{"pair", 5}}}}}},
        {{"action", "pokerThreeIncreaseInvest"}, {"content", nullptr}},
        {{"action", "pokerThreeIncreaseInvest"}, {"content", {{"cards", {{"pair", 5}}}}}},
        {{"action", "pokerThreeIncreaseInvest"}, {"my", mine}},
        {{"action", "pokerThreeResult"}, {"content", {{"invest", {{"period", 1}}}}}},
        {{"action", "pokerThreeTimeCalibration"}, {"content", {{"serverTime", 1}}}},
    };
    for (const Json& publication : unreadable) {
        SCOPED_TRACE(publication.dump());
        Channels().Publish(KilnSandbox::CardTable::kChannel, publication);
        driver->Wait(0.05);
        EXPECT_EQ(TextOf("Ya_pair/Text_YaNum"), "3001");
        EXPECT_EQ(TextOf("Ya_pair/Text_AddValue"), "100");
        // Each message is reported exactly once, and taking the errors leaves the list empty for
        // the next round.
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("a publication without")));
    }
}

TEST_F(Connection, WhatTheClientSawIsReported) {
    SitDown();
    Stake("pair", 100);
    AwaitSecond(-3);
    // Staying through the end of the round and into the next countdown gives the result events
    // time to be sent.
    AwaitSecond(45);

    std::string all;
    // All envelopes are joined into one text, so neither the order of the events nor how they are
    // grouped matters.
    for (const auto& envelope : SandboxService<KilnSandbox::Analytics>().Envelopes()) all += envelope.dump();
    for (const char* expected : {"State", "ClickInvestBtn", "appInvest", "ReceiveInvest", "ReceiveResult",
                                 "BeforeGuessTime", "OpenResult", "RefreshInvest"})
        EXPECT_TRUE(Strings::Contains(all, expected)) << expected;

    Logic()->Invest.reset();
    // With neither a current nor a given record there is no time to add, and the text comes back
    // unchanged.
    EXPECT_EQ(Logic()->AddGuessTime("as it came", Json::object(), std::nullopt), "as it came");
    // 86,400,000 ms is one day after the epoch. The prefix stops before the last digit of the day
    // because the local time zone may make it the 1st or the 2nd.
    EXPECT_THAT(Logic()->AddGuessTime("{}", Json::object(), Invest{.result = 86'400'000}),
                StartsWith(R"({"GuessTime":"1970/01/0)"));
}

TEST_F(Connection, ACloseWhileConnectingAndDownloadingLeavesNothingBehind) {
    SitDown();
    Stake("pair", 100);
    LeaveGame();
    // The counts are taken after one full visit, so whatever the game keeps from its first run is
    // already in them.
    const int textures = Counter("textures");
    const int objects = Counter("sceneObjects");

    for (const char* path : {kSocketPath, "/static/portraits"})
        Sandbox().SetFault({.path = path, .kind = FaultKind::Delay, .times = 1, .value = 3});
    TakeRequestPaths();
    EnterGame({.game = "Zambo"});
    AwaitVisible("Btn_UserList");
    // Both checks make sure that the game is left in the middle of things: the socket is still
    // connecting and a portrait has been requested but not delivered.
    ASSERT_EQ(ZamboNet::Instance()->WsState, WsState::Connecting);
    ASSERT_THAT(TakeRequestPaths("/static/portraits"), SizeIs(1));
    LeaveGame();
    // Ten seconds outlast the delayed replies of 3 seconds and a reconnect after 5, so a late
    // arrival would show in the counts.
    driver->Wait(10);
    EXPECT_EQ(Channels().ConnectionCount(), 0);
    EXPECT_EQ(Counter("textures"), textures);
    EXPECT_EQ(Counter("sceneObjects"), objects);

    SitDown();
    // The stake placed in the first visit is still shown after the interrupted one.
    EXPECT_EQ(TextOf("Ya_pair/Text_AddValue"), "100");
}

}  // namespace
}  // namespace Zambo
