/*
 * Sends requests to a local sandbox server, and to a server of endless bodies, and checks how each
 * ends, what it delivers and what reaches the server. A test registers a route, which yields its
 * address, and then either fetches it in one call or holds a transfer to watch, abort or outlive
 * it. Faults set on the sandbox stall, drop or redirect the requests for a path. The sandbox's
 * request log and the engine's log are emptied when taken, so tests take them before the step
 * whose entries they count.
 */
#include <fcntl.h>
#include <fmt/core.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>

#include "NetTest.h"
#include "platform/base/Threads.h"
#include "platform/net/Network.h"
#include "platform/net/Url.h"
#include "support/EndlessBodyServer.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnSandbox::FaultKind;
using KilnSandbox::Request;
using KilnSandbox::Response;

class HttpClient : public NetTestOnBothClocks {};
INSTANTIATE_TEST_SUITE_P(, HttpClient, Bool(), ClockName);

class ThreadedNetTest : public NetTest {
protected:
    // Test fixtures are constructed before their SetUp runs, so the option is in place for
    // whatever SetUp starts.
    ThreadedNetTest() { options.timeSource = nullptr; }
};

TEST_P(HttpClient, SendsMethodsHeadersAndBodiesAsGiven) {
    const std::string url = Route("/echo", [](const Request& request) {
        // The content type is cut to 19 characters, the length of "multipart/form-data", which
        // leaves out the boundary that follows it.
        std::string text =
            fmt::format("{} {} [{}] [{}]", request.method, request.query, request.Header("X-Note").value_or(""),
                        request.Header("Content-Type").value_or("").substr(0, 19));
        for (const auto& [name, value] : request.parameters) text += fmt::format(" {}:{}", name, value);
        return Response{.body = text, .headers = {{"X-Reply", "yes"}}};
    });
    // The space and the Chinese character are escaped, and so is the lone "%" at the end, as
    // "%25", while "%41" passes as an escape already made. The server decodes it to "A" and leaves
    // "+" a plus.
    const HttpResult get = Fetch({.url = url + "?a=x y&b=中+%41%", .headers = {{"X-Note", "hi"}}});
    EXPECT_EQ(get.body, "GET a=x%20y&b=%E4%B8%AD+%41%25 [hi] [] a:x y b:中+A%");
    EXPECT_EQ(get.Header("x-reply"), "yes");

    HttpRequest request{.url = url, .method = "POST"};
    // Curl gives a POST a form content type by default; the empty brackets show that none was
    // sent.
    EXPECT_EQ(Fetch(request).body, "POST  [] []");
    request.SetFormBody({{"k", "a&b=c+d"}, {"e", ""}});
    EXPECT_EQ(Fetch(request).body, "POST  [] [application/x-www-f] k:a&b=c+d e:");
    // The value looks like a boundary line of the body itself, and must still arrive as data and
    // not split the part.
    request.SetMultipartBody({{"k", "\r\n--kiln-form-boundary-00000000"}, {"e", "2"}});
    EXPECT_EQ(Fetch(request).body, "POST  [] [multipart/form-data] k:\r\n--kiln-form-boundary-00000000 e:2");
    request.method = "PUT";
    request.SetJsonBody(R"({"n":1})");
    EXPECT_EQ(Fetch(request).body, "PUT  [] [application/json] n:1");
}

TEST_P(HttpClient, TellsItsEndingsApartAndLogsNone) {
    const std::string url = Serve("/file", "0123456789");
    // An error status is still a completed exchange: the ending tells of the transport, the status
    // of the answer.
    const HttpResult missing = Fetch({.url = Https("/missing")});
    EXPECT_EQ(std::tie(missing.ending, missing.status, missing.reason, missing.error),
              std::tuple(HttpEnding::Completed, 404, "Not Found", "HTTP/1.1 404 Not Found"));
    EXPECT_EQ(Fetch({.url = fmt::format("http://{}/", kClosedPort)}).ending, HttpEnding::Refused);
    EXPECT_EQ(Fetch({.url = url, .maxBodyBytes = 9}).ending, HttpEnding::Broken);

    // The connection drops after 4 bytes of the body, which the result keeps although it has not
    // arrived whole.
    sandbox->SetFault({.path = "/file", .kind = FaultKind::Drop, .times = 1, .value = 4});
    const HttpResult cut = Fetch({.url = url});
    EXPECT_EQ(std::tie(cut.ending, cut.body, cut.isTooLong), std::tuple(HttpEnding::Broken, "0123", false));
    EXPECT_FALSE(cut.HasArrived());

    // On a connection that has been used before, where a silent drop would be retried behind the caller's back.
    EXPECT_TRUE(Fetch({.url = url}).IsSuccess());
    // The fault strikes once, so a hidden second try would succeed; the broken ending shows that
    // there was none. Without a value nothing is sent at all, hence status 0.
    sandbox->SetFault({.path = "/file", .kind = FaultKind::Drop, .times = 1});
    const HttpResult dropped = Fetch({.url = url});
    EXPECT_EQ(std::tie(dropped.ending, dropped.status), std::tuple(HttpEnding::Broken, 0));

    // Empties the log, so that the check after the loop sees the malformed requests alone.
    sandbox->TakeRequests();
    // An empty address, one that does not parse, a method with a space, which would alter the
    // request line, and a header whose line break would start a second header. Each is turned down
    // before anything is sent.
    for (const HttpRequest& bad : {HttpRequest{.url = ""},
                                   {.url = "no url"},
                                   {.url = url, .method = "GET /x"},
                                   {.url = url, .headers = {{"A", "b\r\nC: d"}}}}) {
        EXPECT_EQ(Fetch(bad).ending, HttpEnding::Invalid) << bad.url;
    }
    EXPECT_THAT(sandbox->TakeRequests(), IsEmpty());
}

TEST_P(HttpClient, StreamsALargeBodyToASinkButNotAnErrorPage) {
    std::string content(3'000'001, 'x');
    // Every 997th byte takes the low byte of its index, so lost, repeated or swapped pieces are
    // likely to show, and zero bytes are among them.
    for (std::size_t i = 0; i < content.size(); i += 997) content[i] = static_cast<char>(i);
    // Shared, because the request holds a copy of the sink, and both must append to the same
    // string.
    const auto received = std::make_shared<std::string>();
    const auto sink = [received](std::string_view piece) { *received += piece; };

    HttpTransfer transfer({.url = Serve("/large", content), .sink = sink});
    ASSERT_TRUE(RunUntil([&] { return transfer.IsDone(); }));
    // Compared as a boolean, so that a failure does not print three million characters.
    EXPECT_TRUE(*received == content);
    EXPECT_EQ(transfer.Progress().downloadedBytes, content.size());
    EXPECT_EQ(transfer.Progress().expectedBytes, content.size());

    // The sink is for the content asked for, so the text of an error page goes to the result's
    // body instead.
    EXPECT_EQ(Fetch({.url = Https("/missing"), .sink = sink}).body, "not found");
    // An exception from the sink ends the transfer and its message becomes the error; it does not
    // reach the caller.
    EXPECT_EQ(
        Fetch({.url = Https("/large"), .sink = [](std::string_view) { throw std::runtime_error("disk full"); }}).error,
        "disk full");
}

// One request whose body is too long. The bound stays 0 where the length is announced or the body
// belongs to a redirect, since none of it may then be taken.
struct OverlongBody {
    const char* name;
    HttpRequest request;
    /// The most bytes that may have been taken before the cut.
    std::uint64_t mostTaken = 0;
    /// The server of the endless body, when there is one: it must have been cut off, having sent no more than was
    /// taken and what the kernels hold on the way.
    const EndlessBodyServer* server = nullptr;
};

constexpr std::uint64_t kBodyLimit = 1 << 20;
/// Far more than the sockets of both ends buffer on loopback; far less than a server that is not cut off sends.
constexpr std::uint64_t kBytesOnTheirWay = 16 << 20;

// The counter is shared with the sinks inside the requests, so it is set to 0 for each case and
// never replaced. A fatal assertion leaves this function alone, and the calling test goes on.
void ExpectCut(NetTest& test, const std::vector<OverlongBody>& cases, const std::shared_ptr<std::uint64_t>& sunk) {
    for (const auto& [name, request, mostTaken, server] : cases) {
        *sunk = 0;
        // Several cases may use the same server, whose count keeps growing, so what this transfer
        // caused is the difference.
        const std::uint64_t sentBefore = server ? server->SentBytes() : 0;
        HttpTransfer transfer(request);
        ASSERT_TRUE(test.RunToTheEnd(transfer)) << name;
        EXPECT_EQ(transfer.Result().ending, HttpEnding::Broken) << name;
        EXPECT_THAT(transfer.Result().error, HasSubstr("longer than")) << name;
        EXPECT_TRUE(transfer.Result().isTooLong) << name;
        // A file that arrived, if unusable; an error page is a failure still, and so is a redirect.
        EXPECT_EQ(transfer.Result().HasArrived(), transfer.Result().HasSuccessStatus()) << name;
        EXPECT_LE(transfer.Progress().downloadedBytes, mostTaken) << name;
        // What arrives goes either to the body or to the sink, so their sum is bounded whichever
        // the request uses.
        EXPECT_LE(transfer.Result().body.size() + *sunk, mostTaken) << name;
        if (server) EXPECT_LE(server->SentBytes() - sentBefore, mostTaken + kBytesOnTheirWay) << name;
    }
}

auto CountInto(const std::shared_ptr<std::uint64_t>& sunk) {
    return [sunk](std::string_view piece) { *sunk += piece.size(); };
}

TEST_P(HttpClient, RefusesABodyAnnouncedLongerThanItsLimitBeforeTakingAnyOfIt) {
    const auto sunk = std::make_shared<std::uint64_t>(0);
    // One byte over the limit, and announced by its length, so the head alone is enough to refuse
    // it. The same limit plus one, at the end of the test, lets all 1,048,577 bytes through.
    const std::string announced = Serve("/large", std::string(kBodyLimit + 1, 'x'));
    const std::string errorPage = Route(
        "/missing", [](const Request&) { return Response{.status = 404, .body = std::string(kBodyLimit + 1, 'x')}; });
    ExpectCut(*this,
              {{"kept", {.url = announced, .maxBodyBytes = kBodyLimit}},
               {"for a sink", {.url = announced, .maxBodyBytes = kBodyLimit, .sink = CountInto(sunk)}},
               {"an error page", {.url = errorPage, .maxBodyBytes = kBodyLimit}}},
              sunk);
    EXPECT_TRUE(Fetch({.url = announced, .maxBodyBytes = kBodyLimit + 1}).IsSuccess());
}

// The endless server runs on a thread of its own, which the virtual clock would not wait for.
TEST_F(ThreadedNetTest, CutsAnEndlessBodyWhenItPassesTheLimitWhereverItGoes) {
    const auto sunk = std::make_shared<std::uint64_t>(0);
    EndlessBodyServer endless;
    ExpectCut(*this,
              {{"kept", {.url = endless.Url(), .maxBodyBytes = kBodyLimit}, kBodyLimit},
               {"for a sink", {.url = endless.Url(), .maxBodyBytes = kBodyLimit, .sink = CountInto(sunk)}, kBodyLimit},
               {"without a limit of its own", {.url = endless.Url()}, HttpRequest::kDefaultMaxBodyBytes}},
              sunk);
}

// Curl, left to follow redirects itself, reads a redirect's body whole and throws it away unseen.
TEST_F(ThreadedNetTest, CutsARedirectsBodyAsTheFinalOneHoweverItIsFramedAndCountsBothInOne) {
    using enum EndlessBodyServer::Framing;
    const auto sunk = std::make_shared<std::uint64_t>(0);
    const std::string normal = Serve("/file", "0123456789");
    // Three servers that redirect to a short file while sending too long a body, each marking the
    // body's end in its own way. Following them would succeed, so a broken ending shows that the
    // redirect's own body was counted.
    const EndlessBodyServer announced({.framing = Announced, .location = normal});
    const EndlessBodyServer untilClosed({.framing = UntilClose, .location = normal});
    const EndlessBodyServer chunked({.framing = Chunked, .location = normal});
    const EndlessBodyServer endless;
    // The handler refers to the local server, which must live as long as the route is asked for.
    Route("/moved", [&endless](const Request&) {
        return Response{.status = 302, .body = "moved", .headers = {{"Location", endless.Url()}}};
    });
    const std::string toEndless = Http("/moved");
    // The limit is on the redirect's body, but none of that body is the caller's, so the cases
    // below allow 0 bytes taken. What the server sent is bounded separately.
    const auto limited = [](const EndlessBodyServer& server) {
        return HttpRequest{.url = server.Url(), .maxBodyBytes = kBodyLimit};
    };
    ExpectCut(
        *this,
        {{"announced", limited(announced), 0, &announced},
         {"until the connection closes", limited(untilClosed), 0, &untilClosed},
         {"chunked and endless", limited(chunked), 0, &chunked},
         {"for a sink", {.url = chunked.Url(), .maxBodyBytes = kBodyLimit, .sink = CountInto(sunk)}, 0, &chunked},
         {"without a limit of its own", {.url = chunked.Url()}, 0, &chunked},
         {"the final body after a redirect", {.url = toEndless, .maxBodyBytes = kBodyLimit}, kBodyLimit, &endless}},
        sunk);

    // Refused at its head, before any of its body is taken.
    const EndlessBodyServer toAFile({.location = "file:///etc/hostname"});
    const HttpResult refused = Fetch({.url = toAFile.Url()});
    EXPECT_EQ(std::tie(refused.ending, refused.status, refused.body), std::tuple(HttpEnding::Refused, 0, ""));
    EXPECT_LE(toAFile.SentBytes(), kBytesOnTheirWay);
    // The log names the scheme of the refused target.
    EXPECT_THAT(TakeLog(), Contains(HasSubstr(R"(scheme "file")")));
}

// A chunked body's trailers count in its heads, and past their limit refuse the reply as heads past theirs do: asking
// again would meet the same. Curl itself takes a trailer line of 4 KB at most.
TEST_F(ThreadedNetTest, TrailersCountInTheHeadsAndOverTheirLimitRefuseTheReply) {
    std::string manySmall;
    // Lines of 95 to 98 bytes, 390,890 in all: each is short enough for curl, and together they
    // pass the limit on heads.
    for (int line = 0; line < 4000; ++line)
        manySmall += fmt::format("X-Trailer-{}: {}\r\n", line, std::string(80, 't'));
    const struct {
        const char* name;
        std::string trailers;
        bool isTooLong;
    } cases[] = {
        {"a few", "X-Checksum: 1\r\nX-Note: ok\r\n", false},
        {"many small ones over the heads' limit", manySmall, true},
        {"one longer than curl takes", "X-Long: " + std::string(5000, 'l') + "\r\n", true},
    };
    for (const auto& [name, trailers, isTooLong] : cases) {
        SCOPED_TRACE(name);
        const EndlessBodyServer server({.trailers = trailers});
        const HttpResult result = Fetch({.url = server.Url()});
        EXPECT_EQ(std::tie(result.ending, result.isTooLong),
                  std::tuple(isTooLong ? HttpEnding::Broken : HttpEnding::Completed, isTooLong));
        if (isTooLong) EXPECT_THAT(result.error, HasSubstr("longer than")) << result.error;
    }
}

TEST_P(HttpClient, CutsTheSandboxsRedirectingBodiesAndFollowsOneThatFits) {
    const std::string url = Serve("/file", "0123456789");
    // A body of 100 bytes is within the limit, so the redirect is followed: the log shows the 302
    // and then the 200.
    sandbox->SetFault({.path = "/file", .kind = FaultKind::HugeRedirect, .value = 100});
    EXPECT_EQ(Fetch({.url = url}).body, "0123456789");
    EXPECT_THAT(sandbox->TakeRequests(), ElementsAre(Field(&KilnSandbox::LoggedRequest::status, 302),
                                                     Field(&KilnSandbox::LoggedRequest::status, 200)));

    for (const FaultKind kind : {FaultKind::HugeRedirect, FaultKind::EndlessRedirect}) {
        sandbox->SetFault({.path = "/file", .kind = kind});
        // The sandbox's count runs on over both faults, so the difference is what this fetch made
        // it produce.
        const std::uint64_t madeBefore = sandbox->RedirectBodyBytes();
        const HttpResult cut = Fetch({.url = url, .maxBodyBytes = kBodyLimit});
        EXPECT_EQ(std::tie(cut.ending, cut.isTooLong, cut.body), std::tuple(HttpEnding::Broken, true, ""));
        EXPECT_LE(sandbox->RedirectBodyBytes() - madeBefore, kBytesOnTheirWay);
        EXPECT_THAT(TakeRequestedPaths(), ElementsAre("/file")) << "not followed";
    }
}

TEST_F(NetTest, FollowsRedirectsWithTheMethodAndBodyThatEachStatusCallsFor) {
    Route("/echo", [](const Request& request) { return Response{.body = request.method + " " + request.body}; });
    struct Case {
        int status;
        const char* method;
        const char* arrives;
    };
    // 301 and 302 turn a POST into a GET without a body, and 303 does so for a PUT too, while 302
    // leaves a PUT as it is. 307 and 308 keep method and body. A reply to HEAD has no body, so
    // nothing arrives for it.
    const Case cases[] = {
        {301, "POST", "GET "},    {302, "POST", "GET "},    {303, "POST", "GET "},
        {303, "PUT", "GET "},     {302, "PUT", "PUT note"}, {307, "POST", "POST note"},
        {308, "PUT", "PUT note"}, {303, "HEAD", ""},        {308, "DELETE", "DELETE note"},
    };
    for (const auto& [status, method, arrives] : cases) {
        // A relative address, resolved against the redirect's own.
        const std::string url = Route("/moved/", [status](const Request&) {
            return Response{.status = status, .body = "moved", .headers = {{"Location", "../echo"}}};
        });
        // The request goes to "/moved/x", from where "../echo" leads to "/echo".
        const HttpResult result = Fetch({.url = url + "x", .method = method, .body = "note"});
        EXPECT_EQ(std::tie(result.status, result.body), std::tuple(200, arrives)) << status << " " << method;
    }

    // The GET keeps what described the body, as curl does, but a body's framing is curl's own on every hop: a length
    // that the POST gave would have its server wait for a body that the GET never sends.
    Route("/described", [](const Request& request) {
        return Response{.body = fmt::format("{} {} {}", request.method, request.Header("Content-Type").value_or("-"),
                                            request.Header("Content-Length").value_or("-"))};
    });
    // Both describe the framing of the POST's body, which the GET does not have. The expected "-"
    // stands for a Content-Length that did not arrive.
    const std::pair<std::string, std::string> framings[] = {{"Content-Length", "4"}, {"Transfer-Encoding", "chunked"}};
    for (const auto& framing : framings) {
        const std::string url = Route("/seen/", [](const Request&) {
            return Response{.status = 303, .headers = {{"Location", "../described"}}};
        });
        const HttpResult result = Fetch(
            {.url = url + "x", .method = "POST", .headers = {{"Content-Type", "text/plain"}, framing}, .body = "note"});
        EXPECT_EQ(std::tie(result.ending, result.body), std::tuple(HttpEnding::Completed, "GET text/plain -"))
            << framing.first;
    }

    // A bundle's limit is its exact size: a redirect's page of its own does not count against it.
    const std::string bundle(100'000, 'b');
    // The target is served when the handler is made, so it exists before the redirect is asked
    // for. The page's 500 bytes and the bundle's 100,000 together would pass the limit, so the
    // fetch succeeds only if they are counted apart.
    const std::string withPage = Route("/mirror", [target = Serve("/bundle", bundle)](const Request&) {
        return Response{.status = 302, .body = std::string(500, 'p'), .headers = {{"Location", target}}};
    });
    const HttpResult arrived = Fetch({.url = withPage, .maxBodyBytes = bundle.size()});
    EXPECT_TRUE(arrived.IsSuccess()) << arrived.error;
    EXPECT_EQ(arrived.body.size(), bundle.size());

    const std::string loop =
        Route("/loop", [](const Request&) { return Response{.status = 302, .headers = {{"Location", "/loop"}}}; });
    // Drops the requests of the cases above, so that the count of 11 is the loop's alone.
    sandbox->TakeRequests();
    EXPECT_EQ(Fetch({.url = loop}).ending, HttpEnding::Broken);
    EXPECT_THAT(TakeRequestedPaths(), SizeIs(11)) << "the request and ten redirects";

    const std::string down = Route("/down", [target = Http("/bundle")](const Request&) {
        return Response{.status = 302, .headers = {{"Location", target}}};
    });
    // The target exists and would answer over http, so the refusal comes from the change of
    // scheme.
    EXPECT_EQ(Fetch({.url = down}).ending, HttpEnding::Refused) << "from https to http";
    EXPECT_THAT(TakeLog(), Contains(HasSubstr(R"(scheme "http")")));
}

TEST_P(HttpClient, CallsNoOneAfterAnAbortOrAShutdown) {
    const std::string url = Serve("/file", std::string(1'000'000, 'x'));
    const HttpTransfer::Callback never = [](HttpResult&) { ADD_FAILURE(); };
    HttpTransfer aborted({.url = url}, never);
    aborted.Abort();
    // Destroying a transfer that is still running must silence its callback just as an abort does.
    std::make_unique<HttpTransfer>(HttpRequest{.url = url}, never).reset();
    // A whole fetch runs here, which gives the two abandoned transfers time to raise their
    // callbacks if they were going to.
    EXPECT_TRUE(Fetch({.url = url}).IsSuccess());
    EXPECT_EQ(aborted.Result().ending, HttpEnding::Aborted);

    sandbox->SetFault({.path = "/file", .kind = FaultKind::Stall, .value = 10});
    // The time-out is long, so the stalled transfer is still under way, with 10 bytes received,
    // when the restart comes.
    const HttpTransfer outliving({.url = url, .timeout = 100}, never);
    ASSERT_TRUE(RunUntil([&] { return outliving.Progress().downloadedBytes == 10; }));
    Restart();
    // The restarted runtime serves new requests. The path is another one, because "/file" still
    // stalls.
    EXPECT_EQ(Fetch({.url = Https("/missing")}).status, 404);
}

// Curl closes the socket of a connection still being made before it says to stop watching it, and meanwhile another
// thread may open a file under that number. Under the thread sanitizer, any touch of that number by the engine after
// curl's close is reported.
TEST_F(ThreadedNetTest, CancelsConnectionsBeingMadeWhileAnotherThreadOpensFiles) {
    const std::string url = Serve("/file", "x");
    // The thread is asked to stop and is joined when it goes out of scope, so it opens files
    // through all the rounds and the last fetch. Eight at a time make it likelier that it is given
    // a number just freed.
    std::jthread opener([](std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::array<int, 8> files{};
            for (int& file : files) file = open("/dev/null", O_RDONLY | O_CLOEXEC);
            std::ranges::for_each(files, close);
        }
    });
    for (int round = 0; round < 100; ++round) {
        HttpTransfer transfer({.url = url}, [](HttpResult&) { ADD_FAILURE(); });
        transfer.Abort();
    }
    EXPECT_TRUE(Fetch({.url = url}).IsSuccess());
}

TEST_F(NetTest, TimeOutsRunOnTheVirtualClock) {
    const std::string url = Serve("/file", "0123456789");
    sandbox->SetFault({.path = "/file", .kind = FaultKind::Stall, .value = 3});
    // The same 8 s, once as a limit on the whole request and once on the time without progress.
    // After 3 bytes the body stands still, so either limit ends it, and the bytes received are
    // kept.
    for (const HttpRequest& request : {HttpRequest{.url = url, .timeout = 8}, {.url = url, .stallTimeout = 8}}) {
        const Seconds start = Clock::Now();
        const HttpResult result = Fetch(request);
        EXPECT_EQ(std::tie(result.ending, result.body), std::tuple(HttpEnding::TimedOut, "012"));
        // Measured on the virtual clock; the upper bound leaves room for a limit that is noticed
        // up to about a second late.
        EXPECT_THAT(Clock::Now() - start, AllOf(Ge(7.99), Lt(9.1)));
    }

    int silentPort = 0;
    // Takes connections but never answers, so TCP connects while the TLS handshake does not
    // finish. That still counts as the time spent connecting.
    sandbox->With([&](KilnSandbox::Context& context) { silentPort = context.ListenTcp([](const auto&) {}); });
    EXPECT_EQ(Fetch({.url = fmt::format("https://127.0.0.1:{}/", silentPort), .timeout = 2}).ending,
              HttpEnding::ConnectTimedOut);
}

TEST_F(NetTest, RepliesTakeNoVirtualTimeAndComeInRequestOrder) {
    const std::vector<std::string> urls = {Serve("/large", std::string(2'000'000, 'x')), Serve("/small", "x"),
                                           Http("/small")};
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<HttpTransfer>> transfers;
        std::vector<int> finished;
        // Each round asks twice for the 2 MB body and for the small one over https and http. The
        // small ones could easily finish first, yet one frame must deliver all six, in the order
        // they were made.
        for (int i = 0; i < 6; ++i) {
            transfers.push_back(std::make_unique<HttpTransfer>(HttpRequest{.url = urls[i % 3]},
                                                               [&finished, i](HttpResult&) { finished.push_back(i); }));
        }
        Frame();
        EXPECT_THAT(finished, ElementsAre(0, 1, 2, 3, 4, 5));
    }
    Settle();
    // Nothing may be left to do after settling, neither background work nor a request in the
    // sandbox.
    EXPECT_FALSE(Background::Pump() || sandbox->Poll());
}

TEST_F(NetTest, FetchesOnlyWebAddressesAndRefusesOthersAsAnUnreachableHost) {
    // The file exists and has known content, so a client that did read it would show by its
    // result.
    Files::Write(folder / "a b.txt", "local");
    const std::string fileUrl = "file://" + EncodeIllegalUrlBytes((folder / "a b.txt").string());
    Route("/moved", [fileUrl](const Request&) { return Response{.status = 302, .headers = {{"Location", fileUrl}}}; });
    // The yardstick: a refused scheme must look to the caller just like a host that cannot be
    // reached. What this fetch logs is dropped, so that the lines counted below belong to the four
    // refusals.
    const HttpResult unreachable = Fetch({.url = fmt::format("http://{}/", kClosedPort)});
    TakeLog();

    // The capital spelling must be recognised too, and is logged in small letters.
    for (const std::string& url :
         std::vector<std::string>{fileUrl, "FILE://" + EncodeIllegalUrlBytes((folder / "a b.txt").string()),
                                  "ftp://127.0.0.1/a", "gopher://127.0.0.1/"}) {
        const HttpResult refused = Fetch({.url = url});
        EXPECT_EQ(std::tie(refused.ending, refused.status, refused.body),
                  std::tuple(unreachable.ending, unreachable.status, ""))
            << url;
    }
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr(R"(scheme "file")"), HasSubstr(R"(scheme "file")"),
                                       HasSubstr(R"(scheme "ftp")"), HasSubstr(R"(scheme "gopher")")));

    const HttpResult redirected = Fetch({.url = Http("/moved")});
    EXPECT_EQ(std::tie(redirected.ending, redirected.status), std::tuple(unreachable.ending, unreachable.status));
    EXPECT_THAT(redirected.body, Not(HasSubstr("local")));
    // The log may name the scheme but not the file, neither as written nor with its space escaped.
    EXPECT_THAT(TakeLog(),
                ElementsAre(AllOf(HasSubstr(R"(scheme "file")"), Not(HasSubstr("a b")), Not(HasSubstr("a%20b")))));
}

TEST(Addresses,
     ALogLineQuotesOnlyTheSchemeOfOneThatIsNeitherFetchedNorConnectedToAndOnlyTheLengthOfOneThatDoesNotParse) {
    // An address that is fetched or connected to is logged up to 2048 bytes: the last has 20 +
    // 3000 = 3020, of which the 20 and 2028 more are kept, followed by the full length. For one
    // that does not parse the length alone is given, 14 bytes for "not an address".
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.test/a?b=c", "https://example.test/a?b=c"},
        {"wss://example.test/connection", "wss://example.test/connection"},
        {"tcp://10.0.0.1:9000", "tcp://10.0.0.1:9000"},
        {"file:///home/player/notes.txt", "file:…"},
        {"FTP://example.test/a", "ftp:…"},
        {"not an address", "…(14 bytes)"},
        {"/some/local/path", "…(16 bytes)"},
        {"http://example.test/" + std::string(3000, 'a'),
         "http://example.test/" + std::string(2028, 'a') + "…(3020 bytes)"},
    };
    for (const auto& [address, logged] : cases) EXPECT_EQ(LoggedAddress(address), logged);
}

TEST(Addresses, AnOriginIsTheSchemeHostAndPortAsParsedWithTheDefaultPortFilledIn) {
    // The parsed address is dereferenced unchecked, so these must all be addresses that parse.
    const auto origin = [](const std::string& url) { return Url::Parse(url)->GetOrigin(); };
    EXPECT_EQ(origin("HTTPS://Example.TEST/a"), origin("https://example.test:443/b?c"));
    EXPECT_EQ(origin("http://example.test:80"), origin("http://EXAMPLE.test/"));
    // The brackets around an IPv6 address belong to its spelling in an address, and the host is
    // kept without them.
    EXPECT_EQ(origin("http://[::1]:8080/"), (Origin{.scheme = "http", .host = "::1", .port = 8080}));
    EXPECT_NE(origin("https://example.test:8443/"), origin("https://example.test/"));
    EXPECT_NE(origin("http://example.test/"), origin("https://example.test/"));
    EXPECT_NE(origin("https://example.test/"), origin("https://www.example.test/"));
}

/// What comes of a request whose route "/moved" redirects.
struct Outcome {
    /// The paths that reach the sandbox, in order.
    std::vector<std::string> reached;
    // The defaults describe a request that completes with 200, so a case states just what departs
    // from that.
    HttpEnding ending = HttpEnding::Completed;
    int status = 200;
    std::string body;
    bool isRefusedTarget = false;
    bool isTooLong = false;
};

// The loop installs the redirect as the reply of "/moved" and fills in the request's address from
// the server given here, so the request itself leaves its address empty.
struct RedirectCase {
    const char* name;
    /// Of the route's server.
    std::string from;
    Response redirect;
    HttpRequest request;
    Outcome outcome;
};

Response RedirectTo(std::string location, int status = 302, KilnSandbox::Pairs more = {}) {
    // Location goes first, ahead of the fat lines when there are any.
    more.emplace(more.begin(), "Location", std::move(location));
    return Response{.status = status, .body = "moved", .headers = std::move(more)};
}

/// Three lines that curl takes, each of 95 KB: a head of 285 KB.
KilnSandbox::Pairs FatLines() {
    KilnSandbox::Pairs lines;
    for (const char* name : {"X-A", "X-B", "X-C"}) lines.emplace_back(name, std::string(95 << 10, 'x'));
    return lines;
}

// What a request carries of its own, its headers (a login token) and its body (a form with a password), is for its
// origin alone: its scheme, host and port, however they are written.
TEST_F(NetTest, FollowsARedirectOnlyWhereWhatTheRequestCarriesMayGo) {
    using enum HttpEnding;
    // Method, body and token with a space between each, so "GET  " with two spaces means that
    // neither a body nor a token arrived.
    Route("/echo", [](const Request& request) {
        return Response{.body = fmt::format("{} {} {}", request.method, request.body,
                                            request.Header("authorize-token").value_or(""))};
    });
    const std::string bundle = std::string(202, 'b');
    Serve("/bundle", bundle);
    const HttpFields token = {{"authorize-token", "secret"}};
    const HttpRequest form = {.method = "POST", .body = "password=x"};
    const int httpPort = *Url::Parse(Http(""))->port;
    const int httpsPort = *Url::Parse(Https(""))->port;
    // The other address differs from the first in its port, and the localhost one below in its
    // host name alone, so each case changes one part of the origin.
    const std::string https = Https(""), http = Http(""), other = sandbox->GetAddresses().otherHttps;
    const std::string localhost = fmt::format("https://localhost:{}", httpsPort);
    const std::string capitalHttps = fmt::format("HTTPS://127.0.0.1:{}", httpsPort);

    // Only "/moved" is reached: what the request carries never gets to the target, and the caller
    // sees no status.
    const Outcome refused = {.reached = {"/moved"}, .ending = Refused, .status = 0, .isRefusedTarget = true};
    // A redirect with no usable target is not an error; its own reply is handed over as the final
    // one.
    const Outcome finalReply = {.reached = {"/moved"}, .status = 302, .body = "moved"};
    const auto echoed = [](std::string body) {
        return Outcome{.reached = {"/moved", "/echo"}, .body = std::move(body)};
    };
    // One head of 285 KB passes, but heads add up over the hops, and the second brings them to 570
    // KB. The redirect leads to itself, so "/moved" is reached twice.
    const Outcome cutAtTheSecondHead = {
        .reached = {"/moved", "/moved"}, .ending = Broken, .status = 0, .isTooLong = true};
    const Outcome bundleArrives = {.reached = {"/moved", "/bundle"}, .body = bundle};
    // The page of 1024 bytes is larger than the request's limit of 202, the bundle's exact size,
    // and must not be held against it.
    const Response bundlePage = {.status = 302, .body = std::string(1024, 'p'), .headers = {{"Location", "/bundle"}}};

    // Two of the cases send the same form to another origin. By 307 the body would go along, so it
    // is refused; by 302 the POST becomes a GET with nothing of its own to carry, so it is
    // followed.
    const RedirectCase cases[] = {
        {"the same origin written otherwise",
         fmt::format("HTTP://LocalHost:{}", httpPort),
         RedirectTo(fmt::format("http://localhost:{}/echo", httpPort), 307),
         {.method = "POST", .headers = token, .body = "pw"},
         echoed("POST pw secret")},
        {"headers to another port", https, RedirectTo(other + "/echo"), {.headers = token}, refused},
        {"headers to another scheme", http, RedirectTo(https + "/echo"), {.headers = token}, refused},
        {"headers to another host", https, RedirectTo(localhost + "/echo"), {.headers = token}, refused},
        {"nothing of its own to another port", https, RedirectTo(other + "/echo"), {}, echoed("GET  ")},
        {"a body by 307 to another origin", https, RedirectTo(other + "/echo", 307), form, refused},
        {"a POST by 302 to another origin, as a GET", https, RedirectTo(other + "/echo"), form, echoed("GET  ")},
        {"down from https in capitals", capitalHttps, RedirectTo(http + "/echo"), {}, refused},
        {"an empty Location", https, RedirectTo(""), {}, finalReply},
        {"a Location that is no address", https, RedirectTo("http://127.0.0.1:99999/echo"), {}, finalReply},
        {"one fat head", https, RedirectTo("/echo", 302, FatLines()), {}, echoed("GET  ")},
        {"fat heads over hops", https, RedirectTo("/moved", 302, FatLines()), {}, cutAtTheSecondHead},
        {"a small limit behind a larger page", https, bundlePage, {.maxBodyBytes = bundle.size()}, bundleArrives},
    };
    for (const auto& [name, from, redirect, given, outcome] : cases) {
        SCOPED_TRACE(name);
        // Replaces the route of the case before, and the handler keeps a copy of the reply.
        Route("/moved", [reply = redirect](const Request&) { return reply; });
        sandbox->TakeRequests();
        HttpRequest request = given;
        request.url = from + "/moved";
        const HttpResult result = Fetch(request);
        EXPECT_EQ(std::tie(result.ending, result.status, result.body),
                  std::tie(outcome.ending, outcome.status, outcome.body));
        EXPECT_EQ(std::tie(result.isRefusedTarget, result.isTooLong),
                  std::tie(outcome.isRefusedTarget, outcome.isTooLong));
        EXPECT_EQ(TakeRequestedPaths(), outcome.reached);
    }
    TakeLog();
}

// Makes a TLS connection with OpenSSL directly and returns the server's certificate in DER form.
// No verification is asked for, so an unknown issuer does not stop the handshake. The call blocks,
// so the sandbox must answer without being polled by this thread.
std::string ServerCertificate(const KilnSandbox::Sandbox& threaded) {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    const std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(tls.get()), BIO_free_all);
    BIO_set_conn_hostname(connection.get(), Url::Parse(threaded.GetAddresses().https)->Authority().c_str());
    EXPECT_EQ(BIO_do_handshake(connection.get()), 1);
    // Borrowed from the connection, which frees it, as is the certificate read from it below.
    SSL* ssl = nullptr;
    BIO_get_ssl(connection.get(), &ssl);
    // The first call gives the length, the second writes the bytes. It moves the pointer it is
    // given past what it wrote, hence the separate cursor.
    std::string der(i2d_X509(SSL_get0_peer_certificate(ssl), nullptr), '\0');
    auto* cursor = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(SSL_get0_peer_certificate(ssl), &cursor);
    return der;
}

TEST_F(NetTest, ALoneCertificateIsTrustedOnlyWhenItsIssuerIs) {
    const KilnSandbox::Sandbox other({.dataFolder = folder / "other"});
    const std::string certificate = ServerCertificate(other);
    // The certificate comes from a second sandbox, whose issuer the running engine has not been
    // told of.
    EXPECT_FALSE(Network::IsTrustedCertificate(certificate));
    // The settings take effect with the restart, after which the same bytes are trusted: what
    // changed is the issuer's standing, not the certificate.
    options.settings = Files::Read(other.SettingsFile());
    Restart();
    EXPECT_TRUE(Network::IsTrustedCertificate(certificate));
    // Without its first byte this is no longer a certificate, and the answer must be a plain no.
    EXPECT_FALSE(Network::IsTrustedCertificate(certificate.substr(1)));
}

TEST_F(NetTest, TheFaultHookRefusesTheChosenRequest) {
    const std::string url = Serve("/file", "x");
    // The count lives in the hook itself and rises with each request, so the second of the three
    // is refused. That one never reaches the sandbox, which sees two.
    Network::SetFaultHook([count = 0](const std::string&) mutable { return ++count == 2; });
    EXPECT_TRUE(Fetch({.url = url}).IsSuccess());
    EXPECT_EQ(Fetch({.url = url}).ending, HttpEnding::Refused);
    EXPECT_TRUE(Fetch({.url = url}).IsSuccess());
    EXPECT_THAT(TakeRequestedPaths(), SizeIs(2));
}

}  // namespace
}  // namespace Kiln::Testing
