#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/net/Connection.h"
#include "platform/net/NetworkState.h"

namespace Kiln {

class ConnectionSession;

struct Connection::Outgoing {
    enum class Kind { Binary, Text, Ping, Close };

    Kind kind = Kind::Binary;
    std::string bytes;
    int closeCode = 0;
};

/// Joins a `Connection`, on its user's thread, with its session on the I/O thread and its events on the main thread.
struct Connection::Link : std::enable_shared_from_this<Link> {
    enum class Stage { Connecting, Open, Closing, Ended };

    explicit Link(ConnectionEvents events);

    /// Any thread.
    void Start(const std::string& address, std::function<std::shared_ptr<ConnectionSession>(NetworkState&)> make);
    void WithSession(std::function<void(ConnectionSession&)> work);
    /// Ends it as `end` unless it has opened (while connecting) or ended (while closing) within `delay`.
    void SetDeadline(Seconds delay, ConnectionEnd end);
    void PingEvery(Seconds interval);
    Stage GetStage() const;
    /// Moves on to a later stage and gives the one before.
    Stage Advance(Stage next);
    /// Gives the stage before.
    Stage Drop();

    /// From the session; each is posted to the main thread.
    void ReportOpen(std::string protocol);
    void ReportMessage(std::string bytes, bool isText);
    void ReportEnd(ConnectionEnd end);

    std::string Protocol() const;

private:
    void End(const ConnectionEnd& end);

    const ConnectionEvents events;
    const std::uint64_t order;
    const std::weak_ptr<NetworkState> network;
    /// I/O thread only. The session is owned by its pending operations.
    std::weak_ptr<ConnectionSession> session;

    mutable std::mutex mutex;
    Stage stage = Stage::Connecting;
    std::string protocol;
    ClockTimer deadline;
    ClockTimer pings;
};

/// A connection's life on the I/O thread: connecting to the first address that answers, and writing in order.
class ConnectionSession : public std::enable_shared_from_this<ConnectionSession> {
public:
    ConnectionSession(IoLoop& loop, std::shared_ptr<Connection::Link> link) : socket(loop), link(std::move(link)) {}
    virtual ~ConnectionSession() = default;

    virtual void Start() = 0;
    void Queue(Connection::Outgoing outgoing);
    void Drop();

protected:
    virtual void OnConnected() = 0;
    /// Without message boundaries, whatever waits behind the write under way goes out as one.
    virtual bool IsStream() const { return false; }
    /// Calls `OnWritten` when done.
    virtual void Write(const Connection::Outgoing& outgoing) = 0;

    void Connect(const std::string& host, int port);
    void OnWritten(SocketError error);
    /// Only the first end counts.
    void End(ConnectionEnd end);
    /// Ends the session when there is an error. True when it has ended, for this or any earlier reason.
    bool EndedBy(SocketError error, ConnectionEnding ending);

    Socket socket;
    const std::shared_ptr<Connection::Link> link;

private:
    void TryAddresses(std::vector<std::string> addresses, int port);

    std::deque<Connection::Outgoing> queue;
    bool hasEnded = false;
};

}  // namespace Kiln
