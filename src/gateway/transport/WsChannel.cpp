/*
 * Connects by WebSocket and passes the socket's events on as channel reports. `Connect` notes the
 * resolved host, then creates the socket with its options and handlers; the socket keeps message
 * boundaries, so no transporter is needed. A close from this side goes through `Disconnect`, one
 * from the socket through `OnSocketEnd`.
 */
#include "gateway/transport/WsChannel.h"

#include "platform/net/Network.h"
#include "platform/net/Url.h"

namespace KavriFramework {
namespace {

std::string DescribeHost(const std::string& address) {
    const auto url = Url::Parse(address);
    const auto addresses = url ? Network::LookUp(url->host) : std::vector<std::string>();
    // A URL that does not parse and a host that does not resolve both fall back to the address as
    // given. The result is only for display: the socket receives the whole URL.
    if (addresses.empty()) return address;
    const ResolvedHost host(addresses);
    return host.ipv4 + " " + host.ipv6;
}

}  // namespace

void WsChannel::Connect(int timeoutMill, int keepAlive, bool isVerifyWebCertificate) {
    if (state != NetState::CLOSED) return;
    state = NetState::CONNECTING;
    IsVerifyWebCertificate = isVerifyWebCertificate;
    finalAddress = DescribeHost(Address);
    WebSocketOptions options{.url = Address, .subProtocols = SubProtocols, .connectTimeout = timeoutMill / 1000.0};
    // Milliseconds become seconds, so 5000 pings every 5 seconds. Zero or less leaves the option
    // at its default.
    if (keepAlive >= 1) options.pingInterval = keepAlive / 1000.0;
    ConnectionEvents events{.onOpen = {this, &WsChannel::ReportOpen},
                            .onMessage = {this, [this](const std::string& bytes, bool) { ReportData(bytes); }},
                            .onEnd = {this, &WsChannel::OnSocketEnd}};
    socket = std::make_unique<WebSocket>(std::move(options), std::move(events));
}

bool WsChannel::SendData(std::string bytes) {
    return socket && socket->Send(std::move(bytes));
}

void WsChannel::Disconnect() {
    // The member is emptied before the close, so `SendData` already answers false while the socket
    // is closing.
    if (const auto closing = std::exchange(socket, nullptr)) closing->Close(WebSocket::kNormalClosure, "NormalClosure");
}

void WsChannel::OnSocketEnd(const ConnectionEnd& end) {
    if (end.ending == ConnectionEnding::TimedOut) return ReportClose(NetState::TIMEOUT, "WebSocket Timeout.");
    // A close by the peer ends in `CLOSED` and other endings in `ERROR`, with the socket's own
    // text as the reason.
    ReportClose(end.ending == ConnectionEnding::Closed ? NetState::CLOSED : NetState::ERROR, end.text);
}

}  // namespace KavriFramework
