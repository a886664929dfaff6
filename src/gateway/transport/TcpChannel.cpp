/*
 * Runs a TCP connection from host look-up to close. `Connect` starts the look-up, whose answer
 * leads to `ConnectTo` and a socket; received bytes then go through the transporter, which hands
 * complete payloads to `ReportData`. Failures, whether in resolving, sending, framing or the
 * socket itself, end in `Fail`, the one place that reports a close. `Disconnect` drops the socket
 * without a report.
 */
#include "gateway/transport/TcpChannel.h"

#include "platform/net/Network.h"

namespace KavriFramework {
namespace {

constexpr std::size_t kBufferSize = 2048;

}  // namespace

void TcpChannel::Connect(int timeoutMill, int /*keepAlive*/, bool /*isVerifyWebCertificate*/) {
    if (state != NetState::CLOSED) return;
    state = NetState::CONNECTING;
    Network::LookUp(Address, {this, [this, timeoutMill](const std::vector<std::string>& addresses) {
                                  // A `Disconnect` during the look-up has changed the state, so
                                  // the late answer opens no socket. The time allowed for
                                  // connecting is handed to the socket and does not cover the
                                  // look-up.
                                  if (state == NetState::CONNECTING) ConnectTo(ResolvedHost(addresses), timeoutMill);
                              }});
}

void TcpChannel::ConnectTo(const ResolvedHost& host, int timeoutMill) {
    // True when the address was itself given as IPv6. It is then used even if `SupportsIpv6` says
    // no, as there is no IPv4 address to turn to.
    const bool isLiteral = Address == host.ipv6;
    const std::string address = !host.ipv6.empty() && (isLiteral || Network::SupportsIpv6()) ? host.ipv6 : host.ipv4;
    if (address.empty()) return Fail(NetState::ERROR, "Parse Address Failed:" + Address);
    finalAddress = address;
    socket = std::make_unique<TcpSocket>(
        TcpOptions{address, Port, timeoutMill / 1000.0, kBufferSize},
        ConnectionEvents{
            {this, &TcpChannel::ReportOpen}, {this, &TcpChannel::Receive}, {this, &TcpChannel::OnSocketEnd}});
}

bool TcpChannel::SendData(std::string bytes) {
    if (!socket || state != NetState::CONNECTED) return false;
    // `Fail` below runs the close listener inside this call, and that listener may let go of the
    // channel.
    const auto self = shared_from_this();
    std::optional<std::string> refusal = Transporter::Refusal(bytes.size());
    // The size is checked first because `Frame` does not check it.
    if (!refusal && !socket->Send(Transporter::Frame(bytes))) refusal = "the connection is not open";
    if (!refusal) return true;
    Fail(NetState::ERROR, "Transporter Send Exception:" + *refusal + "!");
    return false;
}

void TcpChannel::Disconnect() {
    state = NetState::DISCONNECTED;
    socket.reset();
}

void TcpChannel::Receive(const std::string& bytes, bool /*isText*/) {
    const auto self = shared_from_this();
    const auto error = transporter.Receive(bytes, [this](const std::string& payload) {
        ReportData(payload);
        // A listener may disconnect while handling a payload; answering false then keeps the
        // remaining payloads of this batch from being delivered.
        return state == NetState::CONNECTED;
    });
    if (error) Fail(NetState::ERROR, *error);
}

void TcpChannel::OnSocketEnd(const ConnectionEnd& end) {
    switch (end.ending) {
        case ConnectionEnding::TimedOut: return Fail(NetState::TIMEOUT, "Timeout");
        case ConnectionEnding::Refused: return Fail(NetState::ERROR, "Connect Failed:" + end.text);
        // Unlike the WebSocket channel, an orderly close by the peer counts as an error here.
        case ConnectionEnding::Closed: return Fail(NetState::ERROR, "Transporter EndReceive ReciveLen Error:0!");
        case ConnectionEnding::ReceiveFailed:
            return Fail(NetState::ERROR, "Transporter EndReceive Exception:" + end.text + "!");
        case ConnectionEnding::SendFailed:
            return Fail(NetState::ERROR, "Transporter SendComplete Exception:" + end.text + "!");
    }
}

void TcpChannel::Fail(NetState finalState, const std::string& error) {
    const std::string reason = ID + " " + error;
    // Dropped before the report, so that a listener that tries to send gets false.
    socket.reset();
    ReportClose(finalState, reason);
}

}  // namespace KavriFramework
