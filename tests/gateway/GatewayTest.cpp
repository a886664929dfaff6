/*
 * Tests the gateway client against the sandbox's gateway, from the connection and the
 * authorisation through calls and pushes to time-outs, reconnects and closing. The fixture writes
 * each callback and message as a line of text into one list, so a test checks order and content
 * together: it acts, lets time run with Hear and compares the lines. Tests of EitherTransport run
 * once over TCP and once over WebSocket, and the rest cover what belongs to one transport or to
 * the client's own bookkeeping. Where the wire format matters, the raw frames are compared byte by
 * byte.
 */
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include "framework/FrameworkTest.h"
#include "framework/messaging/MessageCenter.h"
#include "gateway/PlexorWebSocketHelper.h"
#include "gateway/Services.h"
#include "gateway/transport/WsChannel.h"
#include "platform/base/FrameLoop.h"
#include "sandbox/services/Gateway.h"
#include "support/sandbox/WithSandbox.h"

namespace KavriFramework {
namespace {

using namespace testing;
using namespace std::string_literals;
using google::protobuf::Empty;
using KilnSandbox::Gateway;

class GatewaySession : public Kiln::Testing::WithSandbox<FrameworkTest> {
protected:
    void SetUp() override {
        WithSandbox::SetUp();
        node = PlexorWebSocketHelper::Instance();
        // The callback gets null when no reply could be had, which is a different outcome from a
        // reply with an error code.
        node->OnAuthorizeCallBack = [this](const auth::AuthReply* reply) {
            heard.push_back(reply ? fmt::format("authorised {} {}", reply->code(), reply->user_id())
                                  : "not authorised");
        };
        for (const char* name : {"SocketDisconnect", "ReConnectFail", "ResponseServerPush"}) {
            MessageCenter::Instance()->AddListener(name, [this](const Message& message) {
                // Content that is not a NetState gives null here, so a push or the final reconnect
                // failure is noted by its name alone and does not ask for another reconnect.
                const auto* state = std::any_cast<NetState>(&message.Content);
                heard.push_back(message.Name + (state ? " " + EnumName(*state) : ""));
                if (state && reconnects) node->ReConnect();
            });
        }
        // The sandbox issues this token for user 7, the id that a successful authorisation reports
        // back.
        request.set_token(sandbox->TokenFor(7));
        request.set_game_code("g");
    }

    void Server(const std::function<void(Gateway&)>& action) {
        sandbox->With([&](KilnSandbox::Context& context) { action(context.Get<Gateway>()); });
    }

    void UseTcp() {
        Server([&](Gateway& gateway) { node->Address = fmt::format("tcp://127.0.0.1:{}", gateway.TcpPort()); });
    }

    // Taking the frames also clears them, so a test can drop those of the authorisation before it
    // looks at its own.
    std::vector<std::string> TakeFrames() {
        std::vector<std::string> frames;
        Server([&](Gateway& gateway) { frames = gateway.TakeFrames(); });
        return frames;
    }

    // Lets time run first and then empties the list, so each call returns what was heard since the
    // last one.
    std::vector<std::string> Hear(Seconds duration = 0.2) {
        RunFor(duration);
        return std::exchange(heard, {});
    }

    void Connect() {
        node->Connect(request);
        // Stops at the first line heard; if that is not the success expected below, the assertion
        // ends this helper but not the calling test.
        ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
        ASSERT_THAT(std::exchange(heard, {}), ElementsAre("authorised 0 7"));
    }

    // Notes the outcome as method, state, reply text and error code, leaving out what is absent,
    // for example "Ping RpcError 16".
    template <class Reply>
    NetState Call(const ProtoMessage& message, int service, const std::string& method) {
        return node->SendRequestRpcMsg<Reply>(
            message, service, method, [this, method](const TypedRequest<Reply>& call) {
                // Indexed by the state's number, so the names have to stay in the order of the
                // enumeration.
                constexpr const char* kStates[] = {"Succ", "ReqError", "RpcError", "Timeout"};
                heard.push_back(fmt::format("{} {}{}{}", method, kStates[static_cast<int>(call.State)],
                                            call.Response ? " " + ToMessageText(*call.Response) : "",
                                            call.Error ? fmt::format(" {}", call.Error->status().code()) : ""));
            });
    }

    // The number marks the request: the reply carries it back as clientNow, which shows whose
    // answer arrived.
    void Ping(int now) {
        hall::PingRequest ping;
        ping.set_now(now);
        Call<hall::PingResponse>(ping, cluster::HALL, "Ping");
    }

    Kiln::Ref<PlexorWebSocketHelper> node;
    auth::AuthRequest request;
    std::vector<std::string> heard;
    // When set, each lost connection asks for a reconnect from within the listener.
    bool reconnects = false;
};

/// Keeps the flag that each of its WebSocket channels was given.
class WatchedClient final : public PlexorClient {
public:
    WatchedClient() : PlexorClient("g", 1000) {}

    std::vector<bool> Flags() const {
        std::vector<bool> flags;
        // Reads the flags when asked, in the order in which the channels were created.
        for (const auto& channel : channels) flags.push_back(channel->IsVerifyWebCertificate);
        return flags;
    }

private:
    std::shared_ptr<IChannel> GetChannel(KavriFramework::NetType type) override {
        std::shared_ptr<IChannel> channel = PlexorClient::GetChannel(type);
        // Holding the channel keeps its flag readable after the client has let go of it.
        if (auto webSocket = std::dynamic_pointer_cast<WsChannel>(channel)) channels.push_back(std::move(webSocket));
        return channel;
    }

    std::vector<std::shared_ptr<WsChannel>> channels;
};

class EitherTransport : public GatewaySession, public WithParamInterface<NetType> {
protected:
    void SetUp() override {
        // The base creates the node, whose address is changed only afterwards; for WebSocket the
        // address stays as it is.
        GatewaySession::SetUp();
        if (IsTcp()) UseTcp();
    }
    static bool IsTcp() { return GetParam() == NetType::TCP; }
};

TEST_P(EitherTransport, TheFirstMessageAuthorisesAndARefusalRegistersNoParsers) {
    // A token that the gateway does not know, which it answers with code 1 and user 0.
    request.set_token("t");
    node->Connect(request);
    EXPECT_THAT(Hear(), ElementsAre("authorised 1 0"));
    // The literal is split before the method's name because a hex escape takes in all the hex
    // digits that follow it, and the A would be one of them.
    const std::string envelope =
        "\x08\x01\x10\x01\x1A\x09"
        "Authorize\x22\x06\x0A\x01t\x22\x01g";
    // TCP puts the length in front as four bytes, lowest first: the envelope has 23 bytes, hence
    // 0x17. WebSocket frames its own messages and needs no prefix.
    EXPECT_THAT(TakeFrames(), ElementsAre((IsTcp() ? "\x17\0\0\0"s : "") + envelope));
    // The refusal does not close the connection, so the push and the call below still go through
    // and fail for reasons of their own.
    EXPECT_TRUE(TreeNodeRoot::IsWebUrlConnect(node->Address));

    Server([](Gateway& gateway) { gateway.Push({4, 10000}); });
    Ping(1);
    EXPECT_THAT(Hear(), ElementsAre("Ping RpcError 16"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Socket:IMessage is Null! reply.ServiceCode=4"),
                                          StartsWith("Plexor RPC ERROR:")));
}

TEST_P(EitherTransport, CallsAnsweredOutOfOrderGetTheirOwnReplyAndAnUnansweredOneTimesOut) {
    Connect();
    // From here on the gateway keeps its answers back until it is released.
    Server([](Gateway& gateway) { gateway.Hold(); });
    Ping(1);
    RunFor(2);
    Ping(2);
    Ping(3);
    // The first ping is now 4.95 seconds old and still waits; the next tenth takes it past the
    // limit of 5 seconds, while the other two are only about 3 seconds old.
    EXPECT_THAT(Hear(2.95), IsEmpty());
    EXPECT_THAT(Hear(0.1), ElementsAre("Ping Timeout"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Plexor Timeout:Ping Error")));

    node->SubscribeServerPush<hall::PingResponse>(
        [&](const auto& late) { heard.push_back(fmt::format("late {}", late.client_now())); });
    Server([](Gateway& gateway) { gateway.Release(); });
    // The held answers come in reverse order and still find their own calls. The first call has
    // already ended, so its answer goes to the subscriber of that message type instead.
    EXPECT_THAT(Hear(), ElementsAre(StartsWith(R"(Ping Succ {"clientNow":"3")"),
                                    StartsWith(R"(Ping Succ {"clientNow":"2")"), "late 1"));
}

TEST_P(EitherTransport, EveryRoomAndHallMethodIsAnswered) {
    Connect();
    Call<room::JoinReply>(room::JoinRequest(), cluster::ROOM, "Join");
    Call<room::ApplyLockReply>(room::ApplyLockRequest(), cluster::ROOM, "ApplyLock");
    Call<room::SubmitEventReply>(room::SubmitEventRequest(), cluster::ROOM, "SubmitEvent");
    Call<room::GetEventsReply>(room::GetEventsRequest(), cluster::ROOM, "GetEvents");
    Call<room::RefreshReply>(room::RefreshRequest(), cluster::ROOM, "Refresh");
    Call<room::GetPlayersReply>(room::GetPlayersRequest(), cluster::ROOM, "GetPlayers");
    Call<hall::ApplyMatchResult>(hall::ApplyMatchRequest(), cluster::HALL, "SingleGame");
    // These seven replies have content, so each line goes on with the text of the message.
    EXPECT_THAT(Hear(), AllOf(SizeIs(7), Each(HasSubstr(" Succ {")),
                              Contains(R"(GetPlayers Succ {"players":[{"id":"7","name":"Player 7"}]})")));

    Call<Empty>(room::InitializeRequest(), cluster::ROOM, "Initialize");
    Call<Empty>(room::ReadyRequest(), cluster::ROOM, "Ready");
    Call<Empty>(room::LeaveRequest(), cluster::ROOM, "Leave");
    Call<Empty>(room::ChatRequest(), cluster::ROOM, "Chat");
    Call<Empty>(hall::ApplyMatchRequest(), cluster::HALL, "ApplyMatch");
    Call<Empty>(hall::CancelMatchRequest(), cluster::HALL, "CancelMatch");
    // Two pushes arrive among the replies, which shows that pushes and answers can mix on one
    // connection.
    EXPECT_THAT(Hear(), ElementsAre("Initialize Succ", "Ready Succ", "Leave Succ", "Chat Succ", "ResponseServerPush",
                                    "ApplyMatch Succ", "ResponseServerPush", "CancelMatch Succ"));
    // The token was sent when connecting but must not appear in the log.
    EXPECT_THAT(TakeLog(), Not(Contains(HasSubstr(request.token()))));
}

TEST_P(EitherTransport, PushesReachSubscribersAndTheMessageCenterUnlessUnreadable) {
    Connect();
    node->SubscribeAllServerPush();
    node->SubscribeServerPush<room::TornadoProgress>(
        [&](const auto& push) { heard.push_back(std::to_string(push.progress())); });
    // In turn: a push with an unreadable body, one of another type, one that the subscriber can
    // read, a frame that is not an envelope, and an unreadable answer for the next call.
    Server([](Gateway& gateway) {
        gateway.Push({4, 10000, "\xFF"});
        gateway.Push({4, 10001, "\x10\x08"});
        gateway.Push({4, 10000, "\x10\x09"});
        gateway.SendRaw(IsTcp() ? "\x01\0\0\0\xFF"s : "\xFF");
        gateway.AnswerNext({3, 3, "\xFF"});
    });
    Ping(1);
    // The first line belongs to the push of the other type, then the subscriber hears its 9 before
    // the message centre does. The two unreadable pieces leave no line, and the connection
    // survives them.
    EXPECT_THAT(Hear(), ElementsAre("ResponseServerPush", "9", "ResponseServerPush", "Ping RpcError -1"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("room.TornadoProgress"), StartsWith("Plexor RPC ERROR:")));
}

TEST_P(EitherTransport, ACloseByThePeerEndsWaitingCallsAndLaterOnesFailAtOnce) {
    Connect();
    Server([](Gateway& gateway) { gateway.Hold(); });
    Ping(1);
    RunFor(2.5);
    // TCP keeps the connection alive with empty frames, which are nothing but a length of zero;
    // 2.5 seconds bring two of them.
    EXPECT_EQ(std::ranges::count(TakeFrames(), "\0\0\0\0"s), IsTcp() ? 2 : 0) << "keep-alive frames";
    Server([](Gateway& gateway) { gateway.Close(); });
    // The waiting call ends before the loss is announced, so a listener that reconnects does not
    // find it still open.
    EXPECT_THAT(Hear(), ElementsAre("Ping Timeout", IsTcp() ? "SocketDisconnect ERROR" : "SocketDisconnect CLOSED"));
    EXPECT_FALSE(TreeNodeRoot::IsWebUrlConnect(node->Address));
    Ping(2);
    // Read without letting time run: the call fails while it is being made, as there is no
    // connection left.
    EXPECT_THAT(heard, ElementsAre("Ping Timeout -1"));
    EXPECT_THAT(TakeErrors(), Contains(StartsWith("网络连接异常或已断开...")));
}

TEST_P(EitherTransport, FiveReconnectsEndInOneFailureAndClosingStopsThem) {
    node->Address = (IsTcp() ? "tcp://"s : "ws://"s) + Kiln::Testing::kClosedPort;
    reconnects = true;
    node->Connect(request);
    // Even a connection that is bound to fail does not report it from within Connect.
    EXPECT_THAT(heard, IsEmpty());
    // The first attempt and five reconnects make six losses, and the failure is then announced
    // once.
    std::vector<std::string> expected(6, "SocketDisconnect ERROR");
    expected.emplace_back("ReConnectFail");
    EXPECT_EQ(Hear(60), expected);

    node->CloseConnect();
    node->Connect(request);
    // The first retry comes only after 3 seconds, so two seconds hold just the first loss, and
    // closing now has to cancel the retry that is waiting.
    EXPECT_THAT(Hear(2), SizeIs(1));
    node->CloseConnect();
    EXPECT_THAT(Hear(60), IsEmpty());
    EXPECT_FALSE(node->IsReConnect());
}

TEST_P(EitherTransport, ClosingOrReplacingAClientThatIsStillConnectingLeavesNoConnection) {
    node->Connect(request);
    // Closing before the connection stands must silence it: neither an authorisation nor a loss is
    // heard.
    node->CloseConnect();
    EXPECT_THAT(Hear(), IsEmpty());
    // The second connection replaces this one while it is still being set up, and the server must
    // end up with a single one.
    node->Connect(request);
    Connect();
    Server([](Gateway& gateway) { EXPECT_EQ(gateway.ConnectionCount(), 1); });
    LeaveGame();
    EXPECT_THAT(Hear(), IsEmpty());
    Server([](Gateway& gateway) { EXPECT_EQ(gateway.ConnectionCount(), 0); });
}

TEST_P(EitherTransport, ClosingStaysClosedThoughAnEndedCallAsksToReconnect) {
    Connect();
    Server([](Gateway& gateway) { gateway.Hold(); });
    node->SendRequestRpcMsg<hall::PingResponse>(hall::PingRequest(), cluster::HALL, "Ping",
                                                [&](const hall::PingResponse* reply) {
                                                    // The reply is null because closing ends the call,
                                                    // so the reconnect is asked for in the middle of
                                                    // CloseConnect.
                                                    if (!reply) node->ReConnect();
                                                });
    node->CloseConnect();
    // Shows that a retry really was planned; the four seconds after it outlast its delay of three
    // and prove that it was dropped.
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("3s后第一次重试:1")));
    RunFor(4);
    EXPECT_EQ(node->GetCurNetState(), NetState::CLOSED);
    EXPECT_FALSE(node->IsReConnect());
}

INSTANTIATE_TEST_SUITE_P(Gateway, EitherTransport, Values(NetType::TCP, NetType::Websocket),
                         [](const auto& info) { return EnumName(info.param); });

TEST_F(GatewaySession, TcpFramesReassembleAndABadLengthCloses) {
    UseTcp();
    // Read lowest byte first, these are -1 and 16,777,217, the latter one more than the largest
    // frame allowed.
    for (const std::string& badLength : {"\xFF\xFF\xFF\xFF"s, "\x01\0\0\x01"s}) {
        Connect();
        // An empty frame, a push of five bytes and then the bad length. Sent one byte per frame,
        // each length and body has to be put together from pieces.
        for (const char byte : "\0\0\0\0\x05\0\0\0\x10\x04\x18\x90\x4E"s + badLength) {
            Server([&](Gateway& gateway) { gateway.SendRaw(std::string(1, byte)); });
            Frame();
        }
        // The empty frame is passed over in silence, the push is delivered, and the bad length
        // closes the connection without waiting for a body.
        EXPECT_THAT(Hear(), ElementsAre("ResponseServerPush", "SocketDisconnect ERROR"));
        EXPECT_THAT(TakeLog(), Contains(ContainsRegex("g_0 Transporter Recive Package Length:(-1|16777217) Error!")));
    }
}

TEST_F(GatewaySession, ATcpSendThatCannotStartClosesTheChannelWithItsReason) {
    UseTcp();
    Connect();
    TakeFrames();
    room::ChatRequest chat;
    // The data alone fills the limit of 16,777,216 bytes, and the 25 bytes around it push the
    // message over.
    chat.mutable_content()->set_data(std::string(16 << 20, 'k'));
    Call<Empty>(chat, cluster::ROOM, "Chat");
    // The channel closes before the call reports its error, and none of the message is sent.
    EXPECT_THAT(Hear(), ElementsAre("SocketDisconnect ERROR", "Chat ReqError"));
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("g_0 Transporter Send Exception:a payload of 16777241 bytes is longer "
                                              "than a frame of at most 16777216!")));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Plexor Req Error:")));
    EXPECT_THAT(TakeFrames(), IsEmpty());
}

TEST_F(GatewaySession, ABackgroundWaitCountsAgainstATimeOutThatTheNextFrameNotices) {
    Connect();
    Server([](Gateway& gateway) { gateway.Hold(); });
    Ping(1);
    FrameLoop::SetPaused(true);
    // Six seconds are past the limit of five, but while the frame loop is paused no time-out is
    // noticed.
    EXPECT_THAT(Hear(6), IsEmpty());
    Server([](Gateway& gateway) { gateway.Release(); });
    // The loop is still paused, so the late answer arrives first and the call succeeds after all.
    EXPECT_THAT(Hear(), ElementsAre(StartsWith(R"(Ping Succ {"clientNow":"1")")));

    Server([](Gateway& gateway) { gateway.Hold(); });
    Ping(2);
    EXPECT_THAT(Hear(6), IsEmpty());
    FrameLoop::SetPaused(false);
    // With no answer at hand, the first frames after the pause find the time already used up.
    EXPECT_THAT(Hear(0.05), ElementsAre("Ping Timeout"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Plexor Timeout:Ping Error")));
}

TEST_F(GatewaySession, TheCertificateFlagReachesTheChannelButNeverSwitchesValidationOff) {
    const auto client = std::make_shared<WatchedClient>();
    node->Connect(request, client);
    EXPECT_THAT(Hear(), ElementsAre("authorised 0 7"));
    node->CloseConnect();

    // A sandbox with a data folder of its own has a certificate that this client has no reason to
    // accept.
    sandboxOptions.dataFolder = folder / "stranger";
    StartSandbox();
    node->Address = sandbox->GetAddresses().wss + "/gateway";
    node->Connect(request, client, false);
    EXPECT_THAT(Hear(), ElementsAre("SocketDisconnect ERROR"));
    EXPECT_THAT(TakeLog(), Contains(HasSubstr("certificate verify failed")));
    // The second channel did get the flag as false, and its connection was refused all the same.
    EXPECT_THAT(client->Flags(), ElementsAre(true, false));
}

TEST_F(GatewaySession, AnAuthorisationWithoutAReplyCodeFailsButAnEmptyBodyIsAccepted) {
    // With code 0 the authorisation counts as failed. With code 1 the empty body is read as a
    // message with default values, hence code 0 and user 0.
    for (const auto& [code, outcome] : {std::pair{0, "not authorised"}, {1, "authorised 0 0"}}) {
        Server([&](Gateway& gateway) { gateway.AnswerNext({1, code}); });
        node->Connect(request);
        EXPECT_THAT(Hear(), ElementsAre(outcome));
    }
}

TEST_F(GatewaySession, CallsThatCannotBeMadeNeverCallBack) {
    // There is no connection yet, so the call is turned down at once, and the logged error must
    // not give away the token.
    EXPECT_EQ(Call<Empty>(request, cluster::AUTH, "Authorize"), NetState::CLOSED);
    Connect();
    // Ready belongs to the room service, so the hall does not know it. The Join after it asks for
    // the wrong type of reply, and the Echo is sent but not answered by a callback.
    Call<Empty>(room::ReadyRequest(), cluster::HALL, "Ready");
    Call<Empty>(room::JoinRequest(), cluster::ROOM, "Join");
    EXPECT_EQ(Call<echo::EchoReply>(echo::EchoRequest(), cluster::ECHO, "Echo"), NetState::CONNECTED);
    // Twice the time limit of a call, so one that was still waiting would have been heard.
    EXPECT_THAT(Hear(10), IsEmpty());
    EXPECT_THAT(TakeErrors(),
                ElementsAre(AllOf(StartsWith("网络连接不存在"), Not(HasSubstr(request.token()))),
                            StartsWith("GetMethod is Null! methodName:Ready"), HasSubstr("room.JoinReply")));
    // An empty address selects no transport that the client can open, which is thrown as an error
    // instead of being reported through a callback.
    node->Address.clear();
    EXPECT_THAT([&] { node->Connect(request); },
                ThrowsMessage<std::runtime_error>("[NetClient] GetChannel Failed:UDP"));
}

TEST_F(GatewaySession, TheNodeAndStreamOfACallTravelInItsEnvelope) {
    Connect();
    TakeFrames();
    const auto note = [&](const room::JoinReply* reply) { heard.push_back(reply->game_code()); };
    node->SendRequestRpcMsg<room::JoinReply>(room::JoinRequest(), cluster::ROOM, "Join", note, "n", "s");
    EXPECT_THAT(Hear(), ElementsAre("Tarvo"));
    // The node and the stream follow the method's name as fields of the envelope; the empty Join
    // request adds no body.
    EXPECT_THAT(TakeFrames(), ElementsAre("\x08\x02\x10\x04\x1A\x04Join\x2A\x01n\x3A\x01s"));
}

TEST_F(GatewaySession, RequestIdsSkipZeroWhichMarksAPost) {
    struct NearTheEnd : PlexorClient {
        // The next id would wrap round to 0, which marks a message that expects no answer, so the
        // counter has to go on to 1.
        NearTheEnd() : PlexorClient("bare", 0) { reqidCounter = UINT32_MAX; }
    };
    const auto client = std::make_shared<NearTheEnd>();
    int replies = 0;
    client->OnMessage.Add([&](NetClient&, const std::string&) { ++replies; });
    client->SetAddress(node->Address);
    // Before the connection stands a post is refused instead of being stored.
    EXPECT_FALSE(client->Post(cluster::ECHO, "M", {}, {}));
    client->Connect(1000);
    RunFor(0.2);
    EXPECT_TRUE(client->Post(cluster::ECHO, "M", {}, {}));
    EXPECT_TRUE(client->SendRequest(cluster::ECHO, "M", {}, {}, 0));
    RunFor(0.2);
    // The post carries no id, and the request after it has id 1. Only that one is answered, hence
    // a single reply.
    EXPECT_THAT(TakeFrames(), ElementsAre("\x10\x02\x1A\x01M\x30\x01", "\x08\x01\x10\x02\x1A\x01M"));
    EXPECT_EQ(replies, 1);
}

TEST_F(GatewaySession, ATcpAddressWithoutAHostOrAListenerSaysWhy) {
    // One address fails when it is parsed, the other when it is connected to. The callers hear the
    // same loss in both cases, so only the log tells them apart.
    for (const auto& [address, reason] :
         {std::pair{"tcp://", "g_0 Parse Address Failed:"}, {"tcp://[::1]:1", "g_0 Connect Failed:"}}) {
        node->Address = address;
        node->Connect(request);
        EXPECT_THAT(Hear(), ElementsAre("SocketDisconnect ERROR"));
        EXPECT_THAT(TakeLog(), Contains(HasSubstr(reason)));
    }
}

TEST_F(GatewaySession, AStalledHandshakeTimesOut) {
    sandbox->SetFault({"/gateway", KilnSandbox::FaultKind::Stall});
    node->Connect(request);
    // The limit for a connection is 8 seconds: nothing at 7.9, the time-out within the next 0.2.
    EXPECT_THAT(Hear(7.9), IsEmpty());
    EXPECT_THAT(Hear(), ElementsAre("SocketDisconnect TIMEOUT"));
}

// The request and the text are taken by value because the coroutine goes on after its caller's
// statement has ended; the client and the target of the result have to outlive it.
Task<> AuthoriseAndEcho(PlexorClient* client, auth::AuthRequest request, std::string text, std::string* echoed) {
    // The order matters: the connection has to stand before the authorisation, and that has to be
    // through before the echo is called.
    co_await client->Get<AuthService>().WaitForConencted();
    co_await client->Get<AuthService>().Authorize(request)->SendAsync();
    echo::EchoRequest message;
    message.set_content(text);
    const auto call = client->Get<EchoService>().Echo(message);
    co_await call->SendAsync();
    *echoed = call->Response.value().reply();
}

class GatewayOnThreads : public GatewaySession {
protected:
    // Set in the constructor, before SetUp starts from the options.
    GatewayOnThreads() { options.timeSource = nullptr; }
};

TEST_F(GatewayOnThreads, AMessageLargerThanTheSocketTakesAtOnceIsEchoedWhole) {
    const auto client = std::make_shared<PlexorClient>("bare", 0);
    // Without a connection no call object is made, so a caller has to check for null.
    EXPECT_EQ(client->Get<EchoService>().Echo({}), nullptr);
    for (const bool isTcp : {true, false}) {
        Server([&](Gateway& gateway) {
            client->SetAddress(isTcp ? "tcp://127.0.0.1" : node->Address, gateway.TcpPort());
        });
        // 3,145,728 bytes: more than a socket takes in one go, yet well below the limit of a
        // frame.
        const std::string text(3 << 20, 'k');
        std::string echoed;
        const Routine routine = Routine::Start(AuthoriseAndEcho(client.get(), request, text, &echoed));
        ASSERT_TRUE(RunUntil([&] { return !routine.IsRunning(); }));
        // Compared as a plain condition, so that a failure does not print two texts of three
        // million characters.
        EXPECT_TRUE(echoed == text);
    }
}

TEST_F(GatewaySession, ASubscriptionEndsWithItsOwnerAndAHeartBeatKeepsItsPeriod) {
    const auto client = std::make_shared<PlexorClient>("bare", 0);
    // This client is used without the node, so the parsers that turn a push into its message are
    // registered by hand.
    AutoParser::Regist(*client);
    int beats = 0;
    client->SetCustomHeartBet(3000, [&](PlexorClient&) { ++beats; });
    auto owner = std::make_unique<Owner>();
    client->Subscribe<hall::CancelMatchResult>([&](const auto&) { heard.emplace_back("push"); }, owner.get());
    client->SetAddress(node->Address);
    EXPECT_TRUE(client->Connect(1000));
    // A second attempt is turned down while the first is under way.
    EXPECT_FALSE(client->Connect(1000));
    RunFor(7);
    // A period of 3,000 milliseconds gives beats at 3 and 6 seconds, so two within seven.
    EXPECT_EQ(beats, 2);
    Server([](Gateway& gateway) { gateway.Push({3, 2}); });
    EXPECT_THAT(Hear(), SizeIs(1));
    // The subscription was tied to this object, so the same push that was heard above now reaches
    // nobody.
    owner.reset();
    Server([](Gateway& gateway) { gateway.Push({3, 2}); });
    EXPECT_THAT(Hear(), IsEmpty());
}

}  // namespace
}  // namespace KavriFramework
