#pragma once

#include <functional>
#include <string>

namespace KilnSandbox {

/// The server's end of a WebSocket or TCP connection. It keeps itself alive while it is open and forgets its handlers
/// when it ends, so a handler may capture the peer's own `shared_ptr`. Sending to an ended peer does nothing.
class Peer {
public:
    virtual ~Peer() = default;

    /// Queues one binary message (WebSocket) or the bytes as they stand (TCP).
    virtual void Send(std::string bytes) = 0;
    /// Queues one text message. On TCP it is `Send`.
    virtual void SendText(std::string text) = 0;
    /// Ends in good order, after what is queued. TCP has no use for the code and the reason.
    virtual void Close(int code = 1000, std::string reason = {}) = 0;
    /// Cuts the connection without a goodbye.
    virtual void Drop() = 0;

    /// One whole message (WebSocket) or whatever bytes have arrived (TCP). An exception drops the connection.
    std::function<void(const std::string& bytes, bool isText)> onMessage;
    /// A WebSocket ping frame; it is answered without the handler's help.
    std::function<void()> onPing;
    /// Once, however the connection ends, and never from inside `Close` or `Drop`. `code` is the client's close code,
    /// or 0 without one.
    std::function<void(int code)> onClose;
};

}  // namespace KilnSandbox
