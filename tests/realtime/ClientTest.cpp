/*
 * Checks the realtime client against a sandbox server by comparing what listeners hear, and which
 * frames the server got, with exact sequences. A test scripts replies with AnswerNext or pushes
 * text with SendFrame, then lets time pass through Hear or RunFor. One recorder serves both the
 * client and its subscription, so the order between their events is checked too. Hear and
 * TakeFrames empty what they return, so an expectation covers only what came since the previous
 * call. Options and scripted replies have to be in place before the step that uses them.
 */
#include "realtime/Client.h"

#include <fmt/format.h>

#include "framework/FrameworkTest.h"
#include "realtime/Backoff.h"
#include "sandbox/services/Channels.h"
#include "support/sandbox/WithSandbox.h"

namespace KavriFramework {
namespace {

using namespace testing;
using KilnSandbox::Channels;

/// Writes down what it hears, in one list for the client and its subscription.
struct Recorder : EventListener, SubscriptionEventListener {
    // The other handlers end up here, so a callback on a wrong thread fails the test. The list has
    // no lock and relies on this too.
    void Note(std::string line) {
        EXPECT_TRUE(MainThread::IsCurrent());
        heard.push_back(std::move(line));
    }
    void Note(const char* what, const StateChangeEvent& event) {
        Note(fmt::format("{} {} {}", what, event.Code, event.Reason));
    }
    void NoteError(const RealtimeError& error) {
        // typeid on the reference gives the error's dynamic type, so a line names the concrete
        // class, as in "ReplyError: expired".
        Note(fmt::format("{}: {}", ShortTypeName(typeid(error)), error.what()));
    }

    void OnConnecting(Client&, const ConnectingEvent& event) override { Note("connecting", event); }
    void OnConnected(Client&, const ConnectedEvent&) override { Note("connected"); }
    void OnDisconnected(Client&, const DisconnectedEvent& event) override { Note("disconnected", event); }
    void OnError(Client&, const ErrorEvent& event) override { NoteError(*event.Error); }
    void OnMessage(Client&, const RealtimeMessageEvent& event) override { Note("message " + event.Data); }
    void OnSubscribed(Client&, const ServerSubscribedEvent& event) override {
        Note("server subscribed " + event.Channel);
    }
    void OnSubscribing(Client&, const ServerSubscribingEvent& event) override {
        Note("server subscribing " + event.Channel);
    }
    void OnUnsubscribed(Client&, const ServerUnsubscribedEvent& event) override {
        Note("server unsubscribed " + event.Channel);
    }
    void OnPublication(Client&, const ServerPublicationEvent& event) override {
        Note(event.Channel + " says " + event.Data);
    }
    void OnJoin(Client&, const ServerJoinEvent& event) override { Note(event.Info->User + " joins " + event.Channel); }
    void OnLeave(Client&, const ServerLeaveEvent& event) override {
        Note(event.Info->User + " leaves " + event.Channel);
    }

    // These lines are worded unlike those of the client's overloads: "join a" came through the
    // subscription, "b joins news" through the client. Keep them distinct, or a push taking the
    // wrong route goes unnoticed.
    void OnPublication(Subscription&, const PublicationEvent& event) override { Note("publication " + event.Data); }
    void OnJoin(Subscription&, const JoinEvent& event) override { Note("join " + event.Info->User); }
    void OnLeave(Subscription&, const LeaveEvent& event) override { Note("leave " + event.Info->User); }
    void OnSubscribed(Subscription&, const SubscribedEvent&) override { Note("subscribed"); }
    void OnUnsubscribed(Subscription&, const UnsubscribedEvent& event) override { Note("unsubscribed", event); }
    void OnSubscribing(Subscription&, const SubscribingEvent& event) override { Note("subscribing", event); }
    void OnError(Subscription&, const SubscriptionErrorEvent& event) override { NoteError(*event.Error); }

    std::vector<std::string> heard;
};

// Answers at once, inside the call, with a null error and the same token each time.
struct FixedToken : ConnectionTokenGetter, SubscriptionTokenGetter {
    explicit FixedToken(std::string token) : token(std::move(token)) {}
    void GetConnectionToken(const ConnectionTokenEvent&, TokenCallback cb) override { cb(nullptr, token); }
    void GetSubscriptionToken(const SubscriptionTokenEvent&, TokenCallback cb) override { cb(nullptr, token); }
    const std::string token;
};

class Realtime : public Kiln::Testing::WithSandbox<FrameworkTest> {
protected:
    void SetUp() override {
        WithSandbox::SetUp();
        clientOptions.Token = sandbox->TokenFor(1);
        endpoint = sandbox->GetAddresses().wss + "/connection/websocket";
    }

    void TearDown() override {
        // The subscription and the client are released while the sandbox is still up, before the
        // base class tears it down.
        sub.reset();
        client.reset();
        WithSandbox::TearDown();
    }

    // Results come back through variables captured by reference, as in TakeFrames, so the action
    // must have finished when this returns.
    void Server(const std::function<void(Channels&)>& action) {
        sandbox->With([&](KilnSandbox::Context& context) { action(context.Get<Channels>()); });
    }
    // Replies for one command are used up in the order they were queued. The reply is parsed as
    // JSON: "{}" is an answer without a result, while "null" leaves the command unanswered.
    void AnswerNext(const std::string& command, const std::string& reply) {
        Server([&](Channels& channels) { channels.AnswerNext(command, KilnSandbox::Json::parse(reply)); });
    }
    void SendFrame(const std::string& text) {
        Server([&](Channels& channels) { channels.SendFrame(text); });
    }
    std::vector<std::string> TakeFrames() {
        std::vector<std::string> frames;
        Server([&](Channels& channels) { frames = channels.TakeFrames(); });
        return frames;
    }
    int ConnectionCount() {
        int count = 0;
        Server([&](Channels& channels) { count = channels.ConnectionCount(); });
        return count;
    }

    std::vector<std::string> Hear(Seconds duration = 0.25) {
        RunFor(duration);
        return std::exchange(recorder->heard, {});
    }

    // Assigning the new client lets go of the fixture's previous one, so a test may call this
    // repeatedly and change the options in between.
    void BeginConnecting() {
        client = Client::Create(endpoint, clientOptions, recorder, false);
        client->Connect();
    }

    // A failed ASSERT here returns from this helper only; the calling test goes on.
    void Connect() {
        BeginConnecting();
        ASSERT_THAT(Hear(), ElementsAre("connecting 0 connect called", "connected"));
    }

    // Needs a client but no finished connection; some tests call it right after BeginConnecting.
    void BeginSubscribing() {
        sub = client->NewSubscription("table", subOptions, recorder);
        sub->Subscribe();
    }

    void Subscribe() {
        BeginSubscribing();
        ASSERT_THAT(Hear(), ElementsAre("subscribing 0 subscribe called", "subscribed"));
        // Drops the frames sent so far, so that later expectations start from an empty list.
        TakeFrames();
    }

    /// Gives the error's text, or the data.
    std::shared_ptr<std::string> Rpc(const std::string& data) {
        // The text is shared with the callback, which may run after the caller has gone. It stays
        // empty until an answer comes, and since the callback appends, a second answer would show
        // up as "ok {}ok {}".
        const auto outcome = std::make_shared<std::string>();
        client->Rpc("m", data, [outcome](const ErrorPtr& error, const std::optional<RPCResult>& result) {
            *outcome += error ? error->what() : "ok " + result->Data;
        });
        return outcome;
    }

    std::string endpoint;
    Options clientOptions;
    SubscriptionOptions subOptions;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<Client> client;
    std::shared_ptr<Subscription> sub;
};

TEST_F(Realtime, ConnectSubscribeAndPingAnswerMatchTheirFrames) {
    clientOptions.Data = "{}";
    Connect();
    EXPECT_TRUE(TreeNodeRoot::IsWebUrlConnect(endpoint));
    BeginSubscribing();
    // The repeated call must send nothing: one Subscribe frame is expected below.
    sub->Subscribe();
    // Long enough for one ping, whose answer is the frame with Id 0.
    RunFor(26);
    const std::string rest =
        R"("Unsubscribe":null,"Publish":null,"Presence":null,"PresenceStats":null,"History":null,"Ping":null,"Send":null,)"
        R"("Rpc":null,"Refresh":null,"SubRefresh":null})";
    // Payloads travel as byte arrays: the "{}" set above becomes 123, 125. The comparison is on
    // the whole text, so field order and the null fields count as well.
    EXPECT_THAT(
        TakeFrames(),
        ElementsAre(R"({"Id":1,"Method":0,"Params":[],"Connect":{"Token":")" + *clientOptions.Token +
                        R"(","Data":[123,125],"Subs":{},"Name":"kiln","Version":""},"Subscribe":null,)" + rest,
                    R"({"Id":2,"Method":0,"Params":[],"Connect":null,"Subscribe":{"Channel":"table","Token":"",)"
                    R"("Recover":false,"Epoch":"","Offset":0,"Data":[],"Positioned":false,"Recoverable":false,)"
                    R"("JoinLeave":false},)" +
                        rest,
                    R"({"Id":0,"Method":0,"Params":[],"Connect":null,"Subscribe":null,)" + rest));
    Hear();

    sub->Unsubscribe();
    client->Disconnect();
    // The events are expected even though the fixture lets go of its client before any time has
    // run. The Unsubscribe frame must likewise get out ahead of the disconnect.
    client.reset();
    EXPECT_THAT(Hear(), ElementsAre("unsubscribed 0 unsubscribe called", "disconnected 0 disconnect called"));
    EXPECT_THAT(TakeFrames(), ElementsAre(HasSubstr(R"("Unsubscribe":{"Channel":"table"})")));
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(endpoint));
    EXPECT_EQ(ConnectionCount(), 0);
}

TEST_F(Realtime, AnUnreadableFrameIsDroppedAndTheNextIsHandled) {
    Connect();
    Subscribe();
    const auto publication = [](const std::string& pub) { return R"({"push":{"channel":"table","pub":)" + pub + "}}"; };
    // None of these frames may produce a line or end the connection. They cover broken JSON, a
    // wrong top-level type, two documents in one frame, payloads that are neither an object nor
    // base64 text, an unknown field, 70 nested arrays and a key in the wrong case.
    for (const std::string& frame :
         {std::string("{"), std::string("[]"), publication(R"({"data":{}})") + "\n" + publication(R"({"data":{}})"),
          publication(R"({"data":[1]})"), publication(R"({"data":true})"), publication(R"({"data":1})"),
          publication(R"({"data":"not base64!"})"), publication(R"({"data":{},"newer":1})"),
          publication(R"({"data":{"a":)" + std::string(70, '[') + std::string(70, ']') + "}}"),
          std::string(R"({"Push":{"channel":"table","pub":{"data":"aGk="}}})")}) {
        SendFrame(frame);
    }
    // Adds no line either; the two lines expected below belong to the publications sent after it.
    Server([&](Channels& channels) { channels.SendFrame(publication(R"({"data":{}})"), false); });
    SendFrame(publication(R"({"data":"aGk="})"));
    // A string payload is decoded from base64, while an object arrives as JSON text indented by
    // two spaces. The inner "data" belongs to the payload and must survive.
    SendFrame(publication(R"({"data":{"data":{"窯":[1]}}})"));
    EXPECT_THAT(Hear(),
                ElementsAre("publication hi", "publication {\n  \"data\": {\n    \"窯\": [\n      1\n    ]\n  }\n}"));
}

TEST_F(Realtime, EveryFailedConnectEndsDisconnectedAndIsNotRepeated) {
    const std::string closed = "disconnected 1 transport closed";
    // Codes 109 and 100 end with the general "transport closed", even with the temporary flag,
    // whereas 101 passes its own code and reason on. With "null" the client has to give up by
    // itself.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"error":{"code":109,"message":"expired"}})", {"ReplyError: expired", closed}},
        {R"({"error":{"code":100,"message":"busy","temporary":true}})", {"ReplyError: busy", closed}},
        {R"({"error":{"code":101,"message":"no"}})", {"ReplyError: no", "disconnected 101 no"}},
        {"{}", {"ReplyError: the reply has no result", closed}},
        {"null", {"TimeoutError: the operation timed out", closed}},
    };
    // Copies each case, because the expected list is extended below.
    for (auto [reply, expected] : cases) {
        AnswerNext("Connect", reply);
        BeginConnecting();
        expected.insert(expected.begin(), "connecting 0 connect called");
        // Thirty seconds leave room for a second attempt to show itself; the single frame confirms
        // that there was none.
        EXPECT_EQ(Hear(30), expected) << reply;
        EXPECT_THAT(TakeFrames(), SizeIs(1));
    }
    endpoint = std::string("ws://") + Kiln::Testing::kClosedPort;
    BeginConnecting();
    EXPECT_THAT(Hear(30), ElementsAre("connecting 0 connect called", StartsWith("TransportError"), closed));
}

TEST_F(Realtime, AServerThatHangsUpBeforeTheConnectFrameIsABadProtocol) {
    std::string origin;
    sandbox->With([&](KilnSandbox::Context& context) {
        // The peer closes as soon as the socket is open. It first notes the request header, which
        // shows that the client's configured headers go out with the opening request.
        context.WebSocket("/rude", [&](const auto& peer, const KilnSandbox::Request& opening) {
            origin = opening.Header("X-Origin").value_or("");
            peer->Close(1000, "");
        });
    });
    endpoint = sandbox->GetAddresses().ws + "/rude";
    clientOptions.Headers = {{"X-Origin", "lobby"}};
    BeginConnecting();
    EXPECT_THAT(Hear(), ElementsAre("connecting 0 connect called", StartsWith("UnclassifiedError"),
                                    StartsWith("TransportError"), "disconnected 2 bad protocol (open)"));
    // One of the failures also reaches the error log, and is taken from there here.
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("realtime error:")));
    EXPECT_EQ(origin, "lobby");
}

TEST_F(Realtime, AClientThatHasHadASocketOpensNoOther) {
    Connect();
    // Forgets the opening request of the first connection, so that the empty list at the end
    // proves no new one was made.
    sandbox->TakeRequests();
    client->Disconnect();
    // Only the first round still has the line of the Disconnect above to hear. In the second round
    // the empty placeholder is erased, leaving two lines.
    for (const auto* first : {"disconnected 0 disconnect called", ""}) {
        client->Connect();
        std::vector<std::string> expected{first, "connecting 0 connect called", "disconnected 1 transport closed"};
        std::erase(expected, "");
        EXPECT_EQ(Hear(), expected);
    }
    EXPECT_THAT(sandbox->TakeRequests(), IsEmpty());
    EXPECT_EQ(ConnectionCount(), 0);
}

TEST_F(Realtime, DisconnectCodesDecideWhatTheListenerHears) {
    // The codes sit on the edges of the ranges: 3000 to 3499 and 4000 to 4499 announce a
    // reconnect, 3500 to 3999 and 4500 do not, and 5000 does again. Even an announced reconnect
    // ends in "transport closed", since a client opens no second socket.
    for (const auto& [code, invitesBack] : {std::pair{3000, true},
                                            {3499, true},
                                            {3500, false},
                                            {3999, false},
                                            {4000, true},
                                            {4499, true},
                                            {4500, false},
                                            {5000, true}}) {
        Connect();
        Server([&](Channels& channels) { channels.Disconnect(code, "bye"); });
        if (invitesBack) {
            EXPECT_THAT(Hear(), ElementsAre(fmt::format("connecting {} bye", code), "disconnected 1 transport closed"));
        } else {
            EXPECT_THAT(Hear(), ElementsAre(fmt::format("disconnected {} bye", code)));
        }
    }
}

TEST_F(Realtime, TheWatchdogEndsAConnectionWhosePingsStop) {
    Connect();
    // With pings coming in, 51 seconds pass without a word. Once they stop, the watchdog must fire
    // more than 33 but no more than 35 seconds later.
    EXPECT_THAT(Hear(51), IsEmpty());
    Server([](Channels& channels) { channels.SetSilent(true); });
    EXPECT_THAT(Hear(33), IsEmpty());
    EXPECT_THAT(Hear(2), ElementsAre("connecting 2 no ping", "disconnected 1 transport closed"));
}

TEST_F(Realtime, TheConnectionTokenIsFetchedRefreshedAndRetried) {
    // Moves the token out of the options and into the getter, so the client has to ask for it.
    clientOptions.TokenGetter = std::make_shared<FixedToken>(*std::exchange(clientOptions.Token, std::nullopt));
    // Keeps the ping watchdog out of the way during the minute this test runs.
    clientOptions.MaxServerPingDelay = 1'000'000;
    AnswerNext("Connect", R"({"connect":{"expires":true,"ttl":10}})");
    AnswerNext("Refresh", "{}");
    AnswerNext("Refresh", R"({"refresh":{"expires":true,"ttl":30}})");
    AnswerNext("Refresh", R"({"error":{"code":103,"message":"denied"}})");
    Connect();
    // With a ttl of 10, nothing is due by 9.75 seconds (0.25 in Connect plus 9.5), and the first
    // refresh fails by 10.75. The retry is granted a ttl of 30, so the next refresh falls between
    // 48.75 and 61.75 seconds; its refusal ends the connection with the reply's code.
    EXPECT_THAT(Hear(9.5), IsEmpty());
    EXPECT_THAT(Hear(1), ElementsAre("RefreshError: the reply has no result"));
    EXPECT_THAT(Hear(38), IsEmpty());
    EXPECT_THAT(Hear(13), ElementsAre("RefreshError: denied", "disconnected 103 denied"));

    // The options hold no token by now, and the base getter supplies none, so the attempt ends as
    // unauthorized.
    clientOptions.TokenGetter = std::make_shared<ConnectionTokenGetter>();
    BeginConnecting();
    EXPECT_THAT(Hear(), ElementsAre("connecting 0 connect called", "disconnected 1 unauthorized"));
}

TEST_F(Realtime, ACommandWaitsForTheConnectionAndIsAnsweredOnce) {
    client = Client::Create(endpoint, clientOptions, recorder, false);
    const auto tooEarly = Rpc("{}");
    // Outlasts the command's timeout while there is no connection. The expired command must not be
    // sent later: the two frames below are the connect and the second command.
    RunFor(6);
    const auto waiting = Rpc("{}");
    client->Connect();
    RunFor(1);
    EXPECT_EQ(*tooEarly, "the operation timed out");
    EXPECT_EQ(*waiting, "ok {}");
    EXPECT_THAT(TakeFrames(), SizeIs(2));

    for (const char* reply : {"{}", R"({"error":{"code":103,"message":"denied"}})", "null"}) AnswerNext("Rpc", reply);
    // A braced list is evaluated left to right, so the calls meet the scripted replies in order:
    // an empty success, a refusal and no answer.
    const auto outcomes = {Rpc("{}"), Rpc("{}"), Rpc("{}")};
    bool sent = false;
    client->Send("x", [&](const ErrorPtr& error) { sent = !error; });
    RunFor(1);
    // Comes before the unanswered call times out, so that call fails with the lost connection. The
    // ten seconds after it would let a late timeout append a second text.
    Server([](Channels& channels) { channels.Drop(); });
    RunFor(10);
    EXPECT_TRUE(sent);
    EXPECT_THAT(outcomes,
                ElementsAre(Pointee(Eq("ok ")), Pointee(Eq("denied")), Pointee(Eq("the connection was lost"))));
}

TEST_F(Realtime, SubscribingBacksOffUntilItIsAcceptedOrRefused) {
    subOptions.Token = "old";
    subOptions.TokenGetter = std::make_shared<FixedToken>("new");
    Connect();
    TakeFrames();
    // Code 109 makes the next attempt fetch a new token: "old" is sent first, then "new". The
    // reply without a result is retried as well, and the third attempt is accepted.
    AnswerNext("Subscribe", R"({"error":{"code":109,"message":"expired"}})");
    AnswerNext("Subscribe", "{}");
    AnswerNext("Subscribe", R"({"subscribe":{"recoverable":true,"epoch":"e","offset":9,"expires":true,"ttl":5,)"
                            R"("publications":[{"data":"aGk=","offset":7}]}})");
    BeginSubscribing();
    // Ends before the first retry, which is why a single error and a single frame are expected.
    EXPECT_THAT(Hear(0.45), ElementsAre("subscribing 0 subscribe called", "SubscriptionSubscribeError: expired"));
    EXPECT_THAT(TakeFrames(), ElementsAre(HasSubstr(R"("Token":"old")")));
    EXPECT_THAT(Hear(9),
                ElementsAre("SubscriptionSubscribeError: the reply has no result", "subscribed", "publication hi"));
    EXPECT_THAT(TakeFrames(),
                ElementsAre(HasSubstr(R"("Token":"new")"), _, HasSubstr(R"("SubRefresh":{"Channel":"table")")));

    AnswerNext("Subscribe", R"({"error":{"code":103,"message":"denied"}})");
    // An unsubscribe push with code 2500 starts a new subscribe attempt, whereas code 103 in the
    // reply ends the subscription.
    SendFrame(R"({"push":{"channel":"table","unsubscribe":{"code":2500,"reason":"again"}}})");
    EXPECT_THAT(Hear(),
                ElementsAre("subscribing 2500 again", "SubscriptionSubscribeError: denied", "unsubscribed 103 denied"));
    // The offset sent is 7, that of the last publication received, not the 9 from the subscribe
    // reply.
    EXPECT_THAT(TakeFrames(), ElementsAre(HasSubstr(R"("Recover":false,"Epoch":"e","Offset":7)")));
}

TEST_F(Realtime, APublishWaitsForItsSubscriptionOrTimesOut) {
    Connect();
    sub = client->NewSubscription("table", recorder);
    std::vector<std::string> outcomes;
    const auto note = [&](const ErrorPtr& error, const auto&) { outcomes.emplace_back(error ? error->what() : "ok"); };
    sub->Publish("a", note);
    // "a" expires while the subscription has not been started, so no Publish frame for it may
    // appear later.
    RunFor(5.1);
    TakeFrames();
    // An error object with code 0 counts as success, hence "ok".
    AnswerNext("Publish", R"({"error":{"code":0}})");
    sub->Publish("b", note);
    sub->Subscribe();
    RunFor(6);
    EXPECT_THAT(outcomes, ElementsAre("the operation timed out", "ok"));
    // The Subscribe frame goes first although "b" was published before it; 98 is the byte of "b".
    EXPECT_THAT(TakeFrames(), ElementsAre(_, HasSubstr(R"("Publish":{"Channel":"table","Data":[98]})")));
}

TEST_F(Realtime, AChannelTokenRefreshIsRetriedUntilItIsRefused) {
    subOptions.TokenGetter = std::make_shared<FixedToken>("fresh");
    Connect();
    AnswerNext("Subscribe", R"({"subscribe":{"expires":true,"ttl":2}})");
    AnswerNext("SubRefresh", "{}");
    AnswerNext("SubRefresh", R"({"error":{"code":103,"message":"denied"}})");
    Subscribe();
    // The ttl of 2 brings the first refresh, whose empty reply is reported. The retry comes only
    // after these 11 seconds, and its refusal ends the subscription and sends an Unsubscribe
    // frame.
    EXPECT_THAT(Hear(11), ElementsAre("SubscriptionRefreshError: the reply has no result"));
    EXPECT_THAT(Hear(12), ElementsAre("SubscriptionRefreshError: denied", "unsubscribed 103 denied"));
    EXPECT_THAT(TakeFrames(), ElementsAre(_, _, HasSubstr(R"("Unsubscribe":{"Channel":"table"})")));
}

TEST_F(Realtime, AnUnansweredSubscribeEndsTheConnection) {
    Connect();
    AnswerNext("Subscribe", "null");
    BeginSubscribing();
    // The missing reply is treated as a fault of the whole connection, not just of the channel,
    // and ends it within 5.3 seconds.
    EXPECT_THAT(Hear(5.3), ElementsAre("subscribing 0 subscribe called", "connecting 3 subscribe timeout",
                                       "disconnected 1 transport closed"));
}

TEST_F(Realtime, ALateSubscribeReplyDoesNotReviveAnEndedSubscription) {
    Connect();
    BeginSubscribing();
    std::string refusal;
    sub->Publish("{}", [&](const ErrorPtr& error, const auto&) { refusal = error->what(); });
    // No time has been run since Subscribe, so a reply handled afterwards finds the subscription
    // ended and must not add "subscribed". The waiting publish is refused with the state's name
    // rather than left to time out.
    sub->Unsubscribe();
    EXPECT_THAT(Hear(), ElementsAre("subscribing 0 subscribe called", "unsubscribed 0 unsubscribe called"));
    EXPECT_EQ(sub->GetState(), SubscriptionState::UNSUBSCRIBED);
    EXPECT_EQ(refusal, "UNSUBSCRIBED");
}

TEST_F(Realtime, PushesReachTheSubscriptionOrTheClientOrNoOne) {
    // "news" is subscribed by the server within the connect reply. Its stored publication must be
    // heard after "connected" and after the channel's own line.
    AnswerNext("Connect", R"({"connect":{"subs":{"news":{"publications":[{"data":"aGk="}]}}}})");
    BeginConnecting();
    EXPECT_THAT(Hear(), ElementsAre(_, "connected", "server subscribed news", "news says hi"));
    Subscribe();
    // Each text starts with the channel's value and runs on into the push's other fields. "table"
    // has a subscription, "news" belongs to the client, and "other" is known to neither, so its
    // publication is dropped. The order matters: "news" has to be joined before it is
    // unsubscribed.
    for (const char* push : {R"("table","join":{"info":{"user":"a"}})", R"("table","leave":{"info":{"user":"a"}})",
                             R"("news","join":{"info":{"user":"b"}})", R"("other","pub":{"data":{}})",
                             R"("","message":{"data":{}})", R"("more","subscribe":{})", R"("news","unsubscribe":{})",
                             R"("table","unsubscribe":{"code":2499,"reason":"end"})"}) {
        SendFrame(fmt::format(R"({{"push":{{"channel":{}}}}})", push));
    }
    Server([](Channels& channels) { channels.Disconnect(3500, "bye"); });
    // Code 2499 ends the subscription, one below the 2500 that makes it subscribe again. On the
    // disconnect only "more" is reported as subscribing, because "news" has already gone.
    EXPECT_THAT(Hear(), ElementsAre("join a", "leave a", "b joins news", "message {}", "server subscribed more",
                                    "server unsubscribed news", "unsubscribed 2499 end", "server subscribing more",
                                    "disconnected 3500 bye"));
}

TEST_F(Realtime, ClosingOneClientLeavesOthersWorkingAndNoSocketOpen) {
    BeginConnecting();
    client->Close(0);
    EXPECT_THAT(Hear(1), ElementsAre("connecting 0 connect called", "disconnected 0 disconnect called"));
    // Close is final, unlike Disconnect: a later Connect on the same client is not even announced.
    client->Connect();
    EXPECT_THAT(Hear(1), IsEmpty());
    EXPECT_EQ(ConnectionCount(), 0);
    Connect();
}

TEST_F(Realtime, FiveHundredClientsInTurnLeaveNothingBehind) {
    endpoint = sandbox->GetAddresses().ws + "/connection/websocket";
    const auto openFiles = [] { return Files::List("/proc/self/fd").size(); };
    std::size_t filesAtFirst = 0;
    for (int turn = 0; turn < 500; ++turn) {
        BeginConnecting();
        BeginSubscribing();
        // Lets go of the client after 0 to 5 frames, to catch it at different stages of connecting
        // and subscribing.
        Frames(turn % 6);
        // On turns 0, 4, 8 and so on nothing disconnects the client, so releasing it has to close
        // the socket by itself.
        if (turn % 4 != 0) client->Disconnect();
        const std::weak_ptr<Client> dropped = std::exchange(client, nullptr);
        // The fixture still holds the subscription here, so the subscription must not keep its
        // client alive.
        ASSERT_TRUE(RunUntil([&] { return dropped.expired() && ConnectionCount() == 0; }, 1)) << turn;
        Frames(2);
        // Counted after turn 5, when each of the six frame counts has been used once, so files
        // opened once and kept do not look like a leak.
        if (turn == 5) filesAtFirst = openFiles();
    }
    EXPECT_EQ(openFiles(), filesAtFirst);
}

class RealtimeOnThreads : public Realtime {
protected:
    // Done in the constructor, so that it is in place before SetUp runs.
    RealtimeOnThreads() { options.timeSource = nullptr; }
};

TEST_F(RealtimeOnThreads, PublicationsArriveCompleteAndInOrder) {
    BeginConnecting();
    BeginSubscribing();
    // Waits for both the client and the subscription to be ready, two lines each; a message
    // published earlier could be missed.
    ASSERT_TRUE(RunUntil([&] { return recorder->heard.size() == 4; }));
    recorder->heard.clear();
    std::vector<std::string> expected;
    for (int number = 0; number < 500; ++number) {
        Server([&](Channels& channels) { channels.Publish("table", {{"n", number}}); });
        expected.push_back(fmt::format("publication {{\n  \"n\": {}\n}}", number));
    }
    // Waits for the count alone; the comparison below then shows that nothing was lost, doubled or
    // reordered.
    ASSERT_TRUE(RunUntil([&] { return recorder->heard.size() == expected.size(); }));
    EXPECT_EQ(recorder->heard, expected);
}

TEST_F(Realtime, TheBackoffRangeDoublesUpToItsBound) {
    // The upper bound is 500 + 500 * 2^step, capped at 20000: step 0 gives 1000, step 1 gives 1500
    // and step 6 would give 32500. Step 40 checks that the doubling does not overflow.
    for (const auto& [step, most] : {std::pair{0, 1000}, {1, 1500}, {6, 20000}, {40, 20000}}) {
        std::vector<int> delays(300);
        for (int& delay : delays) delay = Backoff::Duration(step, 500, 20000);
        EXPECT_GE(std::ranges::min(delays), 500);
        // The largest of 300 draws must also come near the bound. For 1000 that means above 900;
        // an even spread from 500 misses this with a chance of about 0.8^300, which is negligible.
        EXPECT_THAT(std::ranges::max(delays), AllOf(Le(most), Gt(most * 9 / 10)));
    }
}

}  // namespace
}  // namespace KavriFramework
