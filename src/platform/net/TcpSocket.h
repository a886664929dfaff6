#pragma once

#include "platform/net/Connection.h"

namespace Kiln {

struct TcpOptions {
    /// A name, whose addresses are tried in turn, or an IPv4 or IPv6 literal.
    std::string host;
    int port = 0;
    /// On `Clock`; 0 for no limit.
    Seconds connectTimeout = 0;
    /// The most bytes that one `onMessage` brings.
    std::size_t receiveBufferBytes = 64 << 10;
};

/// A stream of bytes without framing. The peer's end of the stream is the ending `Closed`.
class TcpSocket final : public Connection {
public:
    TcpSocket(TcpOptions options, ConnectionEvents events);
};

}  // namespace Kiln
