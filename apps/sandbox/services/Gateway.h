#pragma once

#include <deque>
#include <list>

#include "sandbox/Service.h"

namespace KilnSandbox {

/// A minimal message gateway, at "/gateway" and on a TCP port of its own. A user's token authorises.
///
/// It reads and writes the messages by field number: the host's process also holds the module's generated classes, and
/// protobuf allows only one copy of them.
class Gateway : public Service {
public:
    struct Reply {
        int service = 0;
        int code = 0;
        std::string data;
    };

    explicit Gateway(Context& context);

    int TcpPort() const { return tcpPort; }
    int ConnectionCount() const { return static_cast<int>(sessions.size()); }

    // For tests. These act on every connection.

    void Push(const Reply& push);
    /// One WebSocket message, or bytes without framing on TCP.
    void SendRaw(const std::string& bytes);
    void Drop();
    void Close();
    /// Answers wait until `Release`, which sends them newest first.
    void Hold() { holding = true; }
    void Release();
    /// The next call gets this in place of its own answer.
    void AnswerNext(Reply reply) { scripted.push_back(std::move(reply)); }
    /// The latest messages, or on TCP frames with their heads, since the last call.
    std::vector<std::string> TakeFrames();

private:
    struct Session {
        std::shared_ptr<Peer> peer;
        bool isTcp = false;
        std::optional<UserId> user;
        std::string unread;
        std::vector<std::string> held;
    };
    struct Call;

    void Accept(const std::shared_ptr<Peer>& peer, bool isTcp);
    void ReceiveStream(Session& session, const std::string& bytes);
    std::string Handle(Session& session, const std::string& envelope);
    Reply Answer(Session& session, const Call& call, std::optional<Reply>& push) const;
    void Remember(std::string frame);
    static std::string Encode(const Session& session, std::uint64_t requestId, const Reply& reply);

    Context& context;
    int tcpPort = 0;
    std::list<Session> sessions;
    std::deque<Reply> scripted;
    std::deque<std::string> frames;
    bool holding = false;
};

}  // namespace KilnSandbox
