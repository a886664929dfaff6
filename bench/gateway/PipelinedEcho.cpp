/*
 * Compares the rate of 10,000 pipelined echoes through the gateway client with that of a plain
 * socket speaking the same protocol. Both sides talk to one sandbox gateway in this process, with
 * the same login and message. Each connects and logs in before its timing starts, then sends its
 * calls without waiting for replies in between. A run ends when the last reply is in.
 */
#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "gateway/Services.h"
#include "gateway/transport/Transporter.h"
#include "platform/base/Runtime.h"
#include "platform/base/Threads.h"
#include "sandbox/Sandbox.h"
#include "sandbox/services/Gateway.h"
#include "support/Report.h"
#include "support/TempFolder.h"

using namespace KavriFramework;

namespace {

constexpr int kCalls = 10000;
constexpr int kRuns = 9;

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

std::string FrameOf(int id, int service, const char* method, const ProtoMessage& body) {
    plexor::Request request;
    request.set_id(id);
    request.set_service_code(service);
    request.set_method(method);
    request.set_data(body.SerializeAsString());
    return Transporter::Frame(request.SerializeAsString());
}

// A read may end in the middle of a frame or bring several, so one transporter takes in all the
// bytes of a call. The callback returns false at the last awaited reply.
void ReadReplies(int socket, int count) {
    Transporter transporter;
    std::string buffer(64 << 10, '\0');
    while (count > 0) {
        const ssize_t size = read(socket, buffer.data(), buffer.size());
        Require(size > 0, "the gateway hung up");
        transporter.Receive({buffer.data(), static_cast<std::size_t>(size)},
                            [&](const std::string&) { return --count > 0; });
    }
}

double BareSeconds(int port, const auth::AuthRequest& login, const echo::EchoRequest& message) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // Sends each small frame at once, where the system might otherwise hold it back until earlier
    // data is acknowledged.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    Require(connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "cannot connect");
    const auto send = [&](const std::string& frame) {
        Require(write(socket, frame.data(), frame.size()) > 0, "cannot write");
    };
    send(FrameOf(1, cluster::AUTH, "Authorize", login));
    ReadReplies(socket, 1);

    std::vector<std::string> frames;
    // Built before the timing, so the bare figure holds no serialising of requests. Id 1 went to
    // the login, so these run from 2 to 10,001, and every run sends the same ones again.
    for (int call = 0; call < kCalls; ++call) frames.push_back(FrameOf(call + 2, cluster::ECHO, "Echo", message));
    const double seconds = Bench::MedianSeconds(kRuns, [&] {
        // Replies are read while requests are still being written; otherwise full socket buffers
        // could stall both ends. The thread joins at the end of the lambda, so the time includes
        // the last reply.
        const std::jthread reader(ReadReplies, socket, kCalls);
        for (const std::string& frame : frames) send(frame);
    });
    close(socket);
    return seconds;
}

// The call is taken by value, so the coroutine keeps it alive while it is suspended. The counter
// is a local of the caller, which must wait until every call is counted. A failed call ends the
// process, as the count would never be reached.
Task<> Count(std::shared_ptr<BaseRequest> call, int* answered) {
    co_await call->SendAsync();
    if (call->State != BaseRequest::ReqState::Succ) std::abort();
    ++*answered;
}

double ClientSeconds(int port, const auth::AuthRequest& login, const echo::EchoRequest& message) {
    const auto client = std::make_shared<PlexorClient>("bench", 0);
    client->SetAddress("tcp://127.0.0.1", static_cast<std::uint16_t>(port));
    client->Connect(5000);
    // Leaving this state does not yet mean success; the login below shows whether the connection
    // works.
    Background::WaitUntil([&] { return client->State() != NetState::CONNECTING; });
    Require(client->Get<AuthService>().Authorize(login)->Post(), "cannot connect");
    return Bench::MedianSeconds(kRuns, [&] {
        int answered = 0;
        for (int call = 0; call < kCalls; ++call)
            Routine::Start(Count(client->Get<EchoService>().Echo(message), &answered));
        Background::WaitUntil([&] { return answered == kCalls; });
    });
}

}  // namespace

int main() {
    const Testing::TempFolder folder;
    // The folder is declared first and so outlives the sandbox and the runtime that use it.
    KilnSandbox::Sandbox sandbox({.dataFolder = folder.Get()});
    const Runtime runtime({.persistentFolder = folder.Get()});
    int port = 0;
    sandbox.With([&](KilnSandbox::Context& context) { port = context.Get<KilnSandbox::Gateway>().TcpPort(); });
    auth::AuthRequest login;
    login.set_token(sandbox.TokenFor(1));
    echo::EchoRequest message;
    message.set_content("a line of about the size of a chat message");

    const double bare = BareSeconds(port, login, message);
    const double client = ClientSeconds(port, login, message);
    // The run times are divided the other way round to give a ratio of rates: 40 ms bare and 60 ms
    // for the client make 0.67. The bound of 0.5 lets the client take twice as long.
    Bench::AtLeast("10,000 pipelined gateway echoes: rate / a bare socket's", bare / client, 0.5, "x",
                   fmt::format("{:.0f} ms, bare {:.0f} ms", client * 1000, bare * 1000));
}
