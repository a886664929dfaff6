#pragma once

#include <vector>

#include "platform/net/Connection.h"
#include "platform/net/HttpMessage.h"

namespace Kiln {

struct WebSocketOptions {
    /// ws or wss.
    std::string url;
    HttpFields headers;
    /// Empty ones are not offered.
    std::vector<std::string> subProtocols;
    /// On `Clock`; 0 for no limit, and for no pings.
    Seconds connectTimeout = 0;
    Seconds pingInterval = 30;
    /// A longer message ends the connection as `ReceiveFailed`.
    std::size_t maxMessageBytes = 16 << 20;
};

class WebSocket final : public Connection {
public:
    static constexpr int kNormalClosure = 1000;

    WebSocket(WebSocketOptions options, ConnectionEvents events);

    bool SendText(std::string text);

    /// Sends what is queued and then a close frame; `onEnd` follows when the server has answered, or after a few
    /// seconds. Messages are no longer delivered. One that is still connecting ends as `Closed` too. Does nothing to
    /// one that has ended.
    void Close(int code = kNormalClosure, std::string reason = {});

    /// The server's choice, once open.
    std::string SubProtocol() const;
};

}  // namespace Kiln
