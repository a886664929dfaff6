/*
 * Speaks WebSocket through Boost.Beast on the network's loop. A session checks the address and the
 * headers, connects, adds TLS for wss, shakes hands and then reads messages in a chain. A close
 * begins at the handle, which advances the link's stage, sets a deadline and queues a close frame
 * for the session. After that the session leaves the ending to the close operation, and
 * `isClosing` keeps the pending read from reporting one of its own.
 */
#include "platform/net/WebSocket.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/net/ConnectionSession.h"
#include "platform/net/Url.h"
#include "platform/net/io/BeastStream.h"

namespace Kiln {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Kind = Connection::Outgoing::Kind;

constexpr Seconds kCloseTimeout = 5;
// Applies to the name and value of each header, not to all of them together.
constexpr std::size_t kLongestHeader = 32 << 10;

// Empty names are dropped, as they would leave stray commas in the list: "", "a" and "b" give "a,
// b". If none remains, the header is not sent at all.
HttpFields OpeningHeaders(WebSocketOptions options) {
    std::erase(options.subProtocols, "");
    if (!options.subProtocols.empty())
        options.headers.emplace_back("Sec-WebSocket-Protocol", Strings::Join(options.subProtocols, ", "));
    return std::move(options.headers);
}

class WebSocketSession final : public ConnectionSession {
public:
    // A URL that does not parse becomes an empty one, whose scheme "" is then refused by `Start`.
    WebSocketSession(NetworkState& network, std::shared_ptr<Connection::Link> link, const WebSocketOptions& options)
        : ConnectionSession(network.Loop(), std::move(link)),
          network(network),
          url(Url::Parse(options.url).value_or(Url{})),
          headers(OpeningHeaders(options)),
          stream(socket) {
        stream.read_message_max(options.maxMessageBytes);
        // Each outgoing message travels as a single frame.
        stream.auto_fragment(false);
        stream.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
            // `insert` adds a field where `set` would replace it, so a name that occurs twice is
            // sent twice.
            for (const auto& [name, value] : headers) request.insert(name, value);
        }));
    }

    void Start() override {
        if (url.scheme != "ws" && !IsSecure()) {
            // The rest of the address may name a local file, and is not repeated here.
            const std::string scheme = Strings::Excerpt(url.scheme);
            Log::Warning(fmt::format("Refused an address of the scheme \"{}\" for a WebSocket", scheme));
            return Refuse("Not a WebSocket URL: " + scheme);
        }
        // Checked before connecting: a line break in a value would otherwise begin a header line
        // of its own in the handshake.
        for (const auto& [name, value] : headers) {
            if (!IsValidHeader(name, value) || name.size() + value.size() > kLongestHeader)
                return Refuse("Illegal header");
        }
        Connect(url.host, url.port.value_or(IsSecure() ? 443 : 80));
    }

private:
    bool IsSecure() const { return url.scheme == "wss"; }
    void Refuse(std::string why) { End({ConnectionEnding::Refused, 0, std::move(why)}); }

    void OnConnected() override {
        if (!IsSecure()) return Handshake();
        // The host goes along because the certificate must be for that name. Until TLS stands, no
        // byte of the handshake is sent.
        socket.SecureAsClient(network.ClientTls(), url.host, [this, self = shared_from_this()](SocketError error) {
            if (!EndedBy(error, ConnectionEnding::Refused)) Handshake();
        });
    }

    void Handshake() {
        const std::string target = url.query.empty() ? url.path : url.path + "?" + url.query;
        stream.async_handshake(response, url.Authority(), target, [this, self = shared_from_this()](SocketError error) {
            // The server did answer, but not with an upgrade. This comes before the general test
            // so that the reason can name the status, such as 403.
            if (error == websocket::error::upgrade_declined) {
                return Refuse("The server answered the handshake with status " + std::to_string(response.result_int()));
            }
            if (EndedBy(error, ConnectionEnding::Refused)) return;
            link->ReportOpen(response[beast::http::field::sec_websocket_protocol]);
            Read();
        });
    }

    void Read() {
        stream.async_read(buffer, [this, self = shared_from_this()](SocketError error, std::size_t) {
            // During a close, `async_close` reads the server's answer itself, and its handler ends
            // the session. Without this line the interrupted read could end it first as
            // `ReceiveFailed`.
            if (error && isClosing) return;
            if (error == websocket::error::closed) return EndInGoodOrder();
            if (EndedBy(error, ConnectionEnding::ReceiveFailed)) return;
            link->ReportMessage(beast::buffers_to_string(buffer.data()), stream.got_text());
            // `async_read` appends to the buffer, so without this each message would begin with
            // the ones before it.
            buffer.clear();
            Read();
        });
    }

    void Write(const Connection::Outgoing& outgoing) override {
        // The default argument lets one handler serve both operations: a ping completes with an
        // error code alone, a write with a byte count too. `self` keeps the session alive until
        // then.
        const auto written = [this, self = shared_from_this()](SocketError error, std::size_t = 0) {
            // Once the server has begun to close, writes fail, and the reading side has the better reason.
            if (error != boost::asio::error::operation_aborted || isClosing) OnWritten(error);
        };
        if (outgoing.kind == Kind::Close) return WriteClose(outgoing);
        if (outgoing.kind == Kind::Ping) return stream.async_ping({}, written);
        // Sets the type of the message that the next write begins, so it must come first. The
        // write does not copy `outgoing.bytes`, which must stay in place until `written` runs.
        stream.text(outgoing.kind == Kind::Text);
        stream.async_write(boost::asio::buffer(outgoing.bytes), written);
    }

    void WriteClose(const Connection::Outgoing& outgoing) {
        // Set before the close starts, since the pending read may complete while it is under way.
        isClosing = true;
        websocket::close_reason reason(static_cast<std::uint16_t>(outgoing.closeCode));
        // A control frame holds at most 125 bytes, of which the code takes two. The reason is
        // therefore cut to 123 bytes; a longer one would not fit the fixed string.
        reason.reason = outgoing.bytes.substr(0, reason.reason.max_size());
        stream.async_close(reason, [this, self = shared_from_this()](SocketError) { EndInGoodOrder(); });
    }

    void EndInGoodOrder() {
        // What is reported is the code and reason that the server sent, not those given to
        // `Close`.
        const websocket::close_reason& reason = stream.reason();
        End({ConnectionEnding::Closed, reason.code, std::string(reason.reason.data(), reason.reason.size())});
    }

    NetworkState& network;
    const Url url;
    const HttpFields headers;
    // The `false` leaves out support for compressed messages.
    websocket::stream<BeastStream, false> stream;
    websocket::response_type response;
    beast::flat_buffer buffer;
    bool isClosing = false;
};

}  // namespace

WebSocket::WebSocket(WebSocketOptions options, ConnectionEvents events)
    : Connection(std::move(events), options.connectTimeout) {
    if (options.pingInterval > 0) link->PingEvery(options.pingInterval);
    link->Start(options.url, [link = link, options](NetworkState& network) {
        return std::make_shared<WebSocketSession>(network, link, options);
    });
}

bool WebSocket::SendText(std::string text) {
    return Queue({.kind = Kind::Text, .bytes = std::move(text)});
}

void WebSocket::Close(int code, std::string reason) {
    // `Advance` returns the stage before the call. While still connecting there is no WebSocket to
    // close, so the end is reported at once; a second `Close` finds a later stage than `Open` and
    // does nothing.
    const Link::Stage before = link->Advance(Link::Stage::Closing);
    if (before == Link::Stage::Connecting) return link->ReportEnd({ConnectionEnding::Closed});
    if (before != Link::Stage::Open) return;
    // A server that does not answer the close frame in time still gives the ending `Closed`.
    link->SetDeadline(kCloseTimeout, {ConnectionEnding::Closed});
    link->WithSession([code, reason = std::move(reason)](ConnectionSession& session) {
        session.Queue({.kind = Kind::Close, .bytes = reason, .closeCode = code});
    });
}

std::string WebSocket::SubProtocol() const {
    return link->Protocol();
}

}  // namespace Kiln
