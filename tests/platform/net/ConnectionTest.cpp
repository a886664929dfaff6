/*
 * Connects WebSockets and TCP sockets to a local sandbox server and checks what arrives, in what
 * order, and how each connection ends. A recorder collects a connection's events, and the tests
 * run the engine until the recorder shows what they wait for. The echo route must be registered
 * before a socket is opened to it; the call that registers it also returns its address. One set of
 * tests runs for both values of a boolean parameter, the other on the virtual clock.
 */
#include <fmt/core.h>
#include <netinet/in.h>
#include <unistd.h>

#include "NetTest.h"
#include "platform/net/TcpSocket.h"
#include "platform/net/WebSocket.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnSandbox::Context;
using KilnSandbox::FaultKind;
using PeerPtr = std::shared_ptr<KilnSandbox::Peer>;

// The callbacks hold this object's address, so it must stay where it is and outlive its
// connection. The tests declare it before the socket, which is therefore destroyed first.
struct Heard {
    ConnectionEvents Events() {
        return {.onOpen = [this] { isOpen = true; },
                .onMessage = [this](const std::string& bytes, bool isText) { messages.emplace_back(bytes, isText); },
                .onEnd =
                    [this](const ConnectionEnd& how) {
                        EXPECT_FALSE(end) << "ended twice";
                        end = how;
                    }};
    }

    bool isOpen = false;
    std::vector<std::pair<std::string, bool>> messages;
    std::optional<ConnectionEnd> end;
};

// The members of a base that depends on a template parameter are found only through "this->",
// hence its use throughout.
template <class Base>
class WithEcho : public Base {
protected:
    /// Greets with a header's value, echoes, and obeys "close" and "drop".
    std::string ListenForEcho() {
        this->sandbox->With([this](Context& context) {
            context.WebSocket("/echo", [this](const PeerPtr& peer, const KilnSandbox::Request& opening) {
                peer->SendText(opening.Header("X-Name").value_or("nobody"));
                peer->onPing = [this] { ++pings; };
                peer->onClose = [this](int code) { closeCode = code; };
                peer->onMessage = [peer](const std::string& bytes, bool isText) {
                    // These two words end the connection instead of being echoed, so a test can
                    // choose from its own side how the peer ends it.
                    if (bytes == "close") return peer->Close(4001, "as asked");
                    if (bytes == "drop") return peer->Drop();
                    isText ? peer->SendText(bytes) : peer->Send(bytes);
                };
            });
        });
        return this->sandbox->GetAddresses().wss + "/echo";
    }

    /// How a WebSocket ends that sends `message` once it is open.
    ConnectionEnd EndOf(WebSocketOptions options, const std::string& message = "") {
        Heard heard;
        WebSocket socket(std::move(options), heard.Events());
        // A refused connection ends without ever opening, so either event stops the wait. The
        // result of the send below is not checked for the same reason.
        EXPECT_TRUE(this->RunUntil([&] { return heard.isOpen || heard.end; }));
        socket.Send(message);
        EXPECT_TRUE(this->RunUntil([&] { return heard.end.has_value(); }));
        EXPECT_FALSE(socket.Send("late"));
        return heard.end.value_or(ConnectionEnd{});
    }

    // Atomic, because the server's handlers write these while the test reads them. The close code
    // starts at -1, so any value from 0 up means that the peer has seen a close.
    std::atomic<int> pings = 0;
    std::atomic<int> closeCode = -1;
};

class Connections : public WithEcho<NetTestOnBothClocks> {};
INSTANTIATE_TEST_SUITE_P(, Connections, Bool(), ClockName);
class SteppedConnections : public WithEcho<NetTest> {};

TEST_P(Connections, AWebSocketCarriesWholeMessagesInOrderAndClosesWithItsCode) {
    Heard heard;
    WebSocket socket({.url = ListenForEcho(), .headers = {{"X-Name", "kiln"}}, .subProtocols = {"", "one", "two"}},
                     heard.Events());
    // Refused, not queued: the list compared below has no echo of it.
    EXPECT_FALSE(socket.Send("early"));
    ASSERT_TRUE(RunUntil([&] { return heard.isOpen; }));
    EXPECT_EQ(socket.SubProtocol(), "one");

    // Bytes of 0xff are not valid UTF-8, so this can travel only as binary, and 300,000 bytes are
    // more than a 16-bit length can state.
    const std::string large(300'000, '\xff');
    EXPECT_TRUE(socket.Send(large) && socket.SendText("你好") && socket.Send(""));
    // The greeting and three echoes, the empty message included.
    ASSERT_TRUE(RunUntil([&] { return heard.messages.size() == 4; }));
    EXPECT_THAT(heard.messages,
                ElementsAre(Pair("kiln", true), Pair(large, false), Pair("你好", true), Pair("", false)));

    socket.Close(4000, "bye");
    // The client's end and the server's close handler may come in either order, so both are
    // awaited.
    ASSERT_TRUE(RunUntil([&] { return heard.end && closeCode >= 0; }));
    EXPECT_EQ(heard.end->ending, ConnectionEnding::Closed);
    EXPECT_EQ(closeCode, 4000);
}

TEST_P(Connections, AWebSocketTellsItsEndingsApart) {
    const std::string url = ListenForEcho();
    const ConnectionEnd closed = EndOf({.url = sandbox->GetAddresses().ws + "/echo"}, "close");
    EXPECT_EQ(std::tie(closed.ending, closed.closeCode, closed.text),
              std::tuple(ConnectionEnding::Closed, 4001, "as asked"));
    EXPECT_EQ(EndOf({.url = url}, "drop").ending, ConnectionEnding::ReceiveFailed);
    // The echo is one byte over the limit of 100, while the greeting "nobody" fits.
    EXPECT_EQ(EndOf({.url = url, .maxMessageBytes = 100}, std::string(101, 'x')).ending,
              ConnectionEnding::ReceiveFailed);
    EXPECT_THAT(EndOf({.url = url + "/missing"}).text, HasSubstr("404"));
    for (const WebSocketOptions& bad : {WebSocketOptions{.url = fmt::format("ws://{}/", kClosedPort)},
                                        {.url = "nonsense"},
                                        {.url = "file:///etc/hostname"},
                                        {.url = Https("/echo")},
                                        {.url = url, .headers = {{"A", "b\nc"}}}}) {
        EXPECT_EQ(EndOf(bad).ending, ConnectionEnding::Refused) << bad.url;
    }
}

TEST_P(Connections, NothingIsRaisedAfterAnAbortOrAShutdown) {
    Heard aborted, outliving;
    WebSocket first({.url = ListenForEcho()}, aborted.Events());
    first.Abort();
    WebSocket second({.url = ListenForEcho()}, outliving.Events());
    ASSERT_TRUE(RunUntil([&] { return !outliving.messages.empty(); }));
    // Its echo would be a second message, but the restart comes before any frame could deliver it.
    second.Send("unheard");
    Restart();
    second.Close();
    Frames(5);
    EXPECT_FALSE(aborted.isOpen || aborted.end || outliving.end);
    EXPECT_THAT(outliving.messages, SizeIs(1));
}

TEST_P(Connections, TcpKeepsTheOrderOfWritesAndReportsThePeersEnd) {
    // Two million letters and then "bc!", written in two sends.
    constexpr std::size_t kTotal = 2'000'003;
    int port = 0;
    sandbox->With([&](Context& context) {
        port = context.ListenTcp([](const PeerPtr& peer) {
            peer->onMessage = [peer](const std::string& bytes, bool) {
                peer->Send(bytes);
                // TCP may cut the stream anywhere, but "!" is its last byte, so the piece that
                // ends with it is the last one. The echo is sent before the close.
                if (bytes.ends_with('!')) peer->Close();
            };
        });
    });
    Heard heard;
    TcpSocket socket({.host = "localhost", .port = port}, heard.Events());
    ASSERT_TRUE(RunUntil([&] { return heard.isOpen; }));
    socket.Send(std::string(kTotal - 3, 'a'));
    socket.Send("bc!");
    ASSERT_TRUE(RunUntil([&] { return heard.end.has_value(); }));

    std::string echoed;
    for (const auto& [bytes, isText] : heard.messages) echoed += bytes;
    EXPECT_EQ(echoed.size(), kTotal);
    // The first byte that is not "a" must be the "b" at index 2,000,000: had the second write
    // overtaken the first, it would stand earlier.
    EXPECT_EQ(echoed.find_first_not_of('a'), kTotal - 3);
    EXPECT_EQ(heard.end->ending, ConnectionEnding::Closed);
}

TEST_F(SteppedConnections, TcpConnectsOverIpv6) {
    // The port is left at 0, so the system picks a free one, which getsockname then reports.
    // Nothing accepts the connection: the kernel completes it from the listen queue.
    sockaddr_in6 address{.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
    socklen_t size = sizeof address;
    const int listener = socket(AF_INET6, SOCK_STREAM, 0);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0) GTEST_SKIP() << "no IPv6 loopback";
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    Heard heard;
    const TcpSocket client({.host = "::1", .port = ntohs(address.sin6_port)}, heard.Events());
    EXPECT_TRUE(RunUntil([&] { return heard.isOpen; }, 1));
    close(listener);
}

TEST_F(SteppedConnections, PingsAndTheConnectTimeOutRunOnTheVirtualClock) {
    const std::string url = ListenForEcho();
    Heard heard;
    const WebSocket socket({.url = url, .connectTimeout = 1, .pingInterval = 2}, heard.Events());
    RunFor(7);
    // Pings are due at 2, 4 and 6 s of the 7.
    EXPECT_EQ(pings, 3);
    EXPECT_TRUE(socket.IsOpen());

    sandbox->SetFault({.path = "/echo", .kind = FaultKind::Stall});
    EXPECT_EQ(EndOf({.url = url, .connectTimeout = 5}).ending, ConnectionEnding::TimedOut);
    // The 7 s above and the time-out of 5 s. The stalled connection never opens, so nothing but
    // the time-out ends it.
    EXPECT_NEAR(Clock::Now(), 12, 0.05);
}

TEST_F(SteppedConnections, AnUntrustedOrWrongHostCertificateFailsOnHttpsAndWss) {
    const auto expectRefusal = [this] {
        const HttpResult result = Fetch({.url = Serve("/file", "x")});
        EXPECT_EQ(result.ending, HttpEnding::Refused);
        EXPECT_THAT(result.error, HasSubstr("certificate"));
        EXPECT_THAT(EndOf({.url = ListenForEcho()}, "close").text, HasSubstr("certificate verify failed"));
        // The handshake fails before a request is sent, so the server has logged none.
        EXPECT_THAT(sandbox->TakeRequests(), IsEmpty());
    };

    // The runtime goes on trusting the first sandbox's CA, whose file stays.
    sandboxOptions.dataFolder = folder / "stranger";
    StartSandbox();
    expectRefusal();

    sandboxOptions.certificateNames = {"DNS:elsewhere.example", "IP:127.0.0.2"};
    StartSandbox();
    // Without the restart the runtime would still trust the first sandbox's CA, and this case
    // would fail for the reason of the one before instead of for its names.
    Restart();
    expectRefusal();
}

}  // namespace
}  // namespace Kiln::Testing
