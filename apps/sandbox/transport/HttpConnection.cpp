#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/net/io/BeastStream.h"
#include "sandbox/transport/Connections.h"
#include "sandbox/transport/QueuedPeer.h"
#include "sandbox/transport/ResponseWriter.h"

namespace KilnSandbox {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Kiln::SocketError;
using WireRequest = http::request<http::string_body>;

constexpr std::size_t kLargestMessage = 32 << 20;
constexpr std::uint32_t kLargestHead = 64 << 10;

/// Seconds after each piece of a dripping or throttled body; 0 for a body that goes as fast as it can.
double PauseAfterPiece(const Fault& fault) {
    if (fault.kind == FaultKind::Drip) return fault.value.value_or(1);
    return fault.kind == FaultKind::Throttle ? 1 : 0;
}

class WebSocketPeer : public QueuedPeer {
public:
    explicit WebSocketPeer(std::unique_ptr<Kiln::Socket> accepted) : QueuedPeer(std::move(accepted)), stream(*socket) {
        stream.read_message_max(kLargestMessage);
        stream.control_callback([this](websocket::frame_type type, beast::string_view) {
            if (const auto handler = onPing; handler && type == websocket::frame_type::ping) Guarded(handler);
        });
    }

    void Accept(const WireRequest& opening, Context::PeerHandler handler) {
        const std::string offered = opening[http::field::sec_websocket_protocol];
        stream.set_option(websocket::stream_base::decorator(
            [chosen = offered.substr(0, offered.find(','))](websocket::response_type& response) {
                if (!chosen.empty()) response.set(http::field::sec_websocket_protocol, chosen);
            }));
        stream.async_accept(opening, [this, hold = Hold(), handler = std::move(handler)](SocketError error) {
            if (!error) Open(handler);
        });
    }

private:
    void Read() override {
        stream.async_read(buffer, [this, hold = Hold()](SocketError error, std::size_t) {
            if (error) return End(stream.reason().code);
            const std::string message = beast::buffers_to_string(buffer.data());
            buffer.clear();
            OnRead(message, stream.got_text());
        });
    }

    void Write(const Outgoing& outgoing) override {
        if (outgoing.closeCode) {
            websocket::close_reason reason(static_cast<std::uint16_t>(*outgoing.closeCode));
            reason.reason = outgoing.bytes.substr(0, reason.reason.max_size());
            return stream.async_close(reason, [this, hold = Hold()](SocketError error) { OnWritten(error); });
        }
        stream.text(outgoing.isText);
        stream.async_write(boost::asio::buffer(outgoing.bytes),
                           [this, hold = Hold()](SocketError error, std::size_t) { OnWritten(error); });
    }

    websocket::stream<Kiln::BeastStream, false> stream;
    beast::flat_buffer buffer;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(std::unique_ptr<Kiln::Socket> accepted, Dispatcher& dispatcher)
        : socket(std::move(accepted)), stream(*socket), dispatcher(dispatcher) {}

    void Start(const Kiln::TlsContext& tls) {
        if (!tls) return ReadRequest();
        socket->SecureAsServer(tls, [self = shared_from_this()](SocketError error) {
            if (!error) self->ReadRequest();
        });
    }

private:
    void ReadRequest() {
        parser.emplace();
        parser->header_limit(kLargestHead);
        parser->body_limit(kLargestMessage);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](SocketError error, std::size_t) {
            if (!error) self->Dispatch();
        });
    }

    void Dispatch() {
        WireRequest& wire = parser->get();
        Request request{.method = wire.method_string(), .path = wire.target(), .body = std::move(wire.body())};
        for (const auto& field : wire) request.headers.emplace_back(field.name_string(), field.value());
        dispatcher.Dispatch(std::move(request), websocket::is_upgrade(wire),
                            [self = shared_from_this()](Reply reply) { self->Answer(std::move(reply)); });
    }

    void Answer(Reply reply) {
        const WireRequest& wire = parser->get();
        if (reply.upgrade)
            return std::make_shared<WebSocketPeer>(std::move(socket))->Accept(wire, std::move(reply.upgrade));
        fault = reply.fault.kind;
        piecePause = PauseAfterPiece(reply.fault);
        writer.emplace(std::move(reply), wire.method() != http::verb::head, wire.keep_alive());
        WriteNextPiece();
    }

    void WriteNextPiece() {
        const std::string_view piece = writer->NextPiece();
        if (piece.empty()) return OnAnswered();
        socket->Write(piece, [self = shared_from_this()](SocketError error, std::size_t) {
            if (error) return;
            if (self->piecePause <= 0) return self->WriteNextPiece();
            self->dispatcher.Later(self->piecePause, [self] { self->WriteNextPiece(); });
        });
    }

    /// With nothing pending on it, the connection ends.
    void OnAnswered() {
        writer.reset();
        if (fault == FaultKind::Stall) return WaitForHangUp();
        if (fault != FaultKind::Drop && parser->get().keep_alive()) ReadRequest();
    }

    void WaitForHangUp() {
        socket->ReadSome(ignored, [self = shared_from_this()](SocketError error, std::size_t) {
            if (!error) self->WaitForHangUp();
        });
    }

    std::unique_ptr<Kiln::Socket> socket;
    Kiln::BeastStream stream;
    Dispatcher& dispatcher;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<ResponseWriter> writer;
    FaultKind fault = FaultKind::None;
    double piecePause = 0;
    std::array<char, 256> ignored{};
};

}  // namespace

void ServeHttp(std::unique_ptr<Kiln::Socket> socket, const Kiln::TlsContext& tls, Dispatcher& dispatcher) {
    std::make_shared<HttpConnection>(std::move(socket), dispatcher)->Start(tls);
}

}  // namespace KilnSandbox
