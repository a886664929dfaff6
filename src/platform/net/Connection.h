#pragma once

#include <memory>
#include <string>

#include "platform/base/Clock.h"

namespace Kiln {

enum class ConnectionEnding {
    Closed,    ///< In good order, by either side.
    Refused,   ///< It never opened: a bad address, a closed port, an untrusted certificate, a declined handshake.
    TimedOut,  ///< It did not open in time.
    ReceiveFailed,
    SendFailed,
};

struct ConnectionEnd {
    ConnectionEnding ending = ConnectionEnding::Closed;
    /// A WebSocket's close code; 0 without one.
    int closeCode = 0;
    /// A WebSocket's close reason, or what went wrong.
    std::string text;
};

/// They run on the main thread, in order, and may destroy the connection.
struct ConnectionEvents {
    Action onOpen;
    /// One whole message (WebSocket), or whatever bytes have arrived (TCP).
    Delegate<void(const std::string& bytes, bool isText)> onMessage;
    /// Once; nothing follows it.
    Delegate<void(const ConnectionEnd&)> onEnd;
};

/// What `WebSocket` and `TcpSocket` have in common. It begins to connect when it is constructed, connects only once,
/// and is aborted by its destructor. Any thread.
class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    virtual ~Connection();

    /// From the moment that `onOpen` is raised until `Close`, `Abort` or `onEnd`.
    bool IsOpen() const;

    /// Queues bytes (on a WebSocket, one binary message), to go out whole and in order. False unless it is open.
    bool Send(std::string bytes);

    /// Drops the connection. No event begins afterwards.
    void Abort();

    struct Link;
    struct Outgoing;

protected:
    Connection(ConnectionEvents events, Seconds connectTimeout);
    bool Queue(Outgoing outgoing);

    const std::shared_ptr<Link> link;
};

}  // namespace Kiln
