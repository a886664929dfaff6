/*
 * Carries a plain byte stream over TCP. The handle gives its link a factory for a session on the
 * network's loop; the session connects, reports the opening and then reads in a chain, where each
 * read reports its bytes and starts the next.
 */
#include "platform/net/TcpSocket.h"

#include <fmt/core.h>

#include "platform/net/ConnectionSession.h"

namespace Kiln {
namespace {

class TcpSession final : public ConnectionSession {
public:
    // The buffer has at least one byte, since a read into an empty one completes at once with
    // nothing and the chain would spin.
    TcpSession(IoLoop& loop, std::shared_ptr<Connection::Link> link, TcpOptions given)
        : ConnectionSession(loop, std::move(link)),
          options(std::move(given)),
          buffer(std::max<std::size_t>(options.receiveBufferBytes, 1)) {}

    void Start() override { Connect(options.host, options.port); }

private:
    void OnConnected() override {
        link->ReportOpen({});
        Read();
    }

    bool IsStream() const override { return true; }

    void Read() {
        socket.ReadSome(buffer, [this, self = shared_from_this()](SocketError error, std::size_t count) {
            // Tested before the other errors, so that the peer's regular end is reported as
            // `Closed` and not as `ReceiveFailed`.
            if (Socket::IsEndOfStream(error)) return End({ConnectionEnding::Closed});
            if (EndedBy(error, ConnectionEnding::ReceiveFailed)) return;
            link->ReportMessage(std::string(buffer.data(), count), false);
            Read();
        });
    }

    void Write(const Connection::Outgoing& outgoing) override {
        socket.Write(outgoing.bytes,
                     [this, self = shared_from_this()](SocketError error, std::size_t) { OnWritten(error); });
    }

    const TcpOptions options;
    std::vector<char> buffer;
};

}  // namespace

TcpSocket::TcpSocket(TcpOptions options, ConnectionEvents events)
    : Connection(std::move(events), options.connectTimeout) {
    link->Start(fmt::format("tcp://{}:{}", options.host, options.port), [link = link, options](NetworkState& network) {
        return std::make_shared<TcpSession>(network.Loop(), link, options);
    });
}

}  // namespace Kiln
