/*
 * Checks the app server client over both of its routes: directly to a sandbox server, or as
 * messages through the host app. GoDirect or GoThroughHost picks the route, and on the second a
 * test plays the host by answering a recorded call. Callbacks note each reply as a line of text,
 * which Hear waits for and returns. Many of the tests are about turns: requests to one address
 * wait for each other, and an end of any kind must let the next one go.
 */
#include "framework/server/KavriHttp.h"

#include "framework/bridge/AppBridge.h"
#include "framework/http/HttpClientTest.h"
#include "framework/http/HttpResponse.h"
#include "framework/scheduling/ServerTime.h"

namespace KavriFramework {
namespace {

class AppServerClient : public HttpClientTest {
protected:
    static Ref<KavriHttp> Client() { return KavriHttp::Instance(); }

    void GoDirect() { Client()->InitData(false, sandbox->TokenFor(5), KavriEnvType::TEST); }

    // Drops the calls recorded so far, so that index 0 is the first request a test makes.
    void GoThroughHost() {
        AppBridge::Instance()->Init(true);
        hostCalls.clear();
    }

    // The callback id is taken from the recorded call, because it ties the answer to its request.
    // The body travels as Base64 inside the data, and at() throws if there was no such call.
    void AnswerAsHost(std::size_t call, const std::string& body, std::int64_t timeMs) {
        const Json data = {{"callbackId", ParseJson(hostCalls.at(call).text)["callbackId"]},
                           {"result", AppBridge::ToBase64Str(body)},
                           {"serverTimeMs", timeMs}};
        const Json reply = {{"errno", 0}, {"callbackId", data["callbackId"]}, {"data", data}};
        Scenes::DeliverHostCall("AppBridge", "OnHttpRequestCallback", reply.dump());
    }

    // Writes lines such as "reply|True|[1]|mine": success, text and the caller's own value. The
    // timestamp is left out because it would differ between runs.
    KavriHttp::Completion NoteReply() {
        return [this](bool success, const std::string& text, std::int64_t, const std::any& unique) {
            Note("reply")(success, text, unique);
        };
    }
};

TEST_F(AppServerClient, DirectRequestsPassTheServersChecksAndSetTheClock) {
    options.wallOffset = -500;
    Restart();
    GoDirect();
    // The note contains &, +, a space and a non-ASCII character, each of which would damage a form
    // body if sent without escaping.
    Client()->PostFormRequest(Https("/api/user/recharge"), {{"amount", 5}, {"note", "a&b+c 中"}}, NoteReply(), {},
                              "mine");
    EXPECT_THAT(Hear(1), ElementsAre(R"(reply|True|{"gold":10005}|mine)"));
    EXPECT_NEAR(ServerTime::Instance()->GetLocalUniversalTimestamp(true), WallMs(), 100);

    Client()->GetRequestByKavriEnv("/api/user/wallet", NoteReply(), {{"note", "a+b 中"}, {"flag", true}});
    // The caller's own header takes the place of the session's token, so the server turns the
    // request down.
    Client()->GetRequestByKavriEnv("/api/user/wallet", NoteReply(), {}, {{"authorize-token", "forged"}});
    Client()->GetRequestByKavriEnv("api/user/wallet", NoteReply());
    EXPECT_THAT(Hear(2), ElementsAre(R"(reply|True|{"gold":10005}|)", "reply|False||"));
    const auto last = sandbox->TakeRequests().back();
    EXPECT_EQ(last.query, "");
    EXPECT_EQ(last.Header("Cli-App-Lang"), "zh-TW");
}

TEST_F(AppServerClient, DirectDataHasTheFormThatAHostGivesIt) {
    GoDirect();
    // A JSON string arrives without its quotes and null arrives as an empty text, while other data
    // stays as JSON text.
    for (const auto& [data, text] : {std::pair(R"("a text")", "a text"), {"null", ""}, {"[1]", "[1]"}}) {
        Client()->GetRequest(Serve("/reply", fmt::format(R"({{"errno":0,"data":{}}})", data)), NoteReply());
        EXPECT_THAT(Hear(1), ElementsAre(fmt::format("reply|True|{}|", text)));
    }
}

TEST_F(AppServerClient, NoFailureBlocksItsUrl) {
    GoDirect();
    const std::string url = Https("/api/user/wallet");
    // The three requests share one address. The first gets a corrupt reply and the second is
    // refused because it already has a _sign. The third succeeds only if both failures gave up
    // their turn.
    sandbox->SetFault({.path = "/api/user", .kind = FaultKind::Corrupt, .times = 1});
    Client()->GetRequest(url, NoteReply());
    Client()->GetRequest(url, NoteReply(), {{"_sign", "twice"}});
    Client()->GetRequest(url, NoteReply());
    EXPECT_THAT(Hear(3), ElementsAre("reply|False||", "reply|False||", StartsWith("reply|True|")));
    EXPECT_THAT(TakeErrors(), SizeIs(2));

    Client()->GetRequest("", NoteReply(), {}, {}, 1);
    // An empty address fails inside the call itself, so the reply is there without waiting for it.
    EXPECT_THAT(heard, ElementsAre("reply|False||1"));
}

TEST_F(AppServerClient, BridgedRequestsAreTypedUnsignedAndTakeTurnsByUrl) {
    GoThroughHost();
    // The query in the address goes neither into the path nor into the parameters sent to the
    // host.
    const std::string url = "https://api.example:8443/v2/a?dropped=1";
    const auto onFirst = [this](bool, const std::string& text, std::int64_t, const std::any&) {
        Note("first")(text, hostCalls.size());
    };
    // Numbers, booleans and null keep their types on this route and no _sign is added. The
    // parameter without a name and the header without a value are left out.
    Client()->GetRequest(url, onFirst, {{"n", 1}, {"b", false}, {"t", "1"}, {"x", nullptr}, {"", 0}},
                         {{"h", "v"}, {"empty", ""}});
    Client()->PostFormRequest(url, {}, NoteReply());
    Client()->GetRequest("https://api.example/v2/b", NoteReply());
    // Three requests but two calls: the POST waits for the GET to the same address, while the one
    // to another address goes at once.
    ASSERT_THAT(hostCalls, SizeIs(2));
    EXPECT_EQ(ParseJson(hostCalls[0].text)["data"].dump(),
              R"({"method":"GET","header":{"h":"v","x-source-client":"kiln"},"path":"/v2/a",)"
              R"("parameters":{"n":1,"b":false,"t":"1","x":null},"host":"https://api.example:8443"})");
    EXPECT_EQ(ParseJson(hostCalls[1].text)["data"]["host"], "https://api.example");

    AnswerAsHost(0, "[1]", 1'800'000'000'000);
    // The callback already counts three host calls, so the waiting POST was sent before the first
    // reply was handed over.
    EXPECT_THAT(Hear(1), ElementsAre("first|[1]|3"));
    EXPECT_EQ(ServerTime::Instance()->GetLocalUniversalTimestamp(false), 1'800'000'000);
}

TEST_F(AppServerClient, BackgroundQuestionsTakeTurnsOnlyWithEachOther) {
    GoThroughHost();
    const std::string url = "https://api.example/v2/details";
    Client()->GetRequestInBackground(url, NoteReply(), {{"postcardId", 1}});
    Client()->GetRequestInBackground(url, NoteReply(), {{"postcardId", 2}});
    Client()->GetRequest(url, NoteReply(), {{"postcardId", 3}});
    // The turn goes by address, not by parameters, so the second question waits for the first.
    ASSERT_THAT(hostCalls, SizeIs(2)) << "the player's request goes out beside the first question";
    EXPECT_EQ(ParseJson(hostCalls[1].text)["data"]["parameters"].dump(), R"({"postcardId":3})");

    AnswerAsHost(0, "1", 0);
    EXPECT_THAT(Hear(1), ElementsAre("reply|True|1|"));
    // The answer to the first question releases the second. The player's request is still open and
    // does not hold it up.
    ASSERT_THAT(hostCalls, SizeIs(3));
    EXPECT_EQ(ParseJson(hostCalls[2].text)["data"]["parameters"].dump(), R"({"postcardId":2})");
}

TEST_F(AppServerClient, AnAnswerFromBeforeADisposeArrivesButEndsNoNewerTurn) {
    GoThroughHost();
    const std::string url = "https://api.example/a";
    // The first is sent and the second waits for its turn. Leaving the game discards the waiting
    // one, so it is never sent.
    for (const char* name : {"old", "dropped"}) Client()->GetRequest(url, NoteReply(), {}, {}, name);
    LeaveGame();
    for (const char* name : {"new", "next"}) Client()->GetRequest(url, NoteReply(), {}, {}, name);
    AnswerAsHost(0, "0", 0);
    EXPECT_THAT(Hear(1), ElementsAre("reply|True|0|old"));
    // The calls are "old" and "new". The late answer to "old" must not count as the end of the
    // turn of "new", or "next" would go out as a third call.
    EXPECT_THAT(hostCalls, SizeIs(2));
}

struct Purse : Response {
    int gold = 0;
    // The reader finds members by their described names, so a field missing from this list would
    // not be filled from the JSON.
    BOOST_DESCRIBE_CLASS(Purse, (Response), (gold), (), ())
};

TEST(Envelope, IsReadByNameIntoTypedPayloads) {
    const auto one =
        FromJsonText<HttpBaseResponse<Purse>>(R"({"errno":3,"serverTime":9,"serverTimeMs":1,"data":{"gold":2}})");
    // An errno other than 0 means failure, yet the payload is still read. serverTime and
    // serverTimeMs are separate fields, so the value is 9 and not 1.
    EXPECT_EQ(std::tuple(one.IsSucceed(), one.ToErrorString(), one.serverTime, one.data->gold),
              std::tuple(false, "Errno：3 Error:", 9, 2));
    // A null payload leaves the pointer empty, so callers have to test data before they use it.
    EXPECT_FALSE(FromJsonText<HttpBaseResponse<Purse>>(R"({"data":null})").data);
    EXPECT_EQ(FromJsonText<HttpBaseListResponse<Purse>>(R"({"data":[{},{"gold":4}]})").data.at(1).gold, 4);
}

}  // namespace
}  // namespace KavriFramework
