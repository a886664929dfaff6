#pragma once

#include <deque>
#include <list>
#include <map>
#include <set>

#include "sandbox/Service.h"

namespace KilnSandbox {

/// The real-time channel server at "/connection/websocket". A user's token is also the connection token.
class Channels : public Service {
public:
    static constexpr int kPingSeconds = 25;

    explicit Channels(Context& context);

    /// To every subscriber of the channel.
    void Publish(const std::string& channel, const Json& data);

    int ConnectionCount() const { return static_cast<int>(connections.size()); }
    int SubscriberCount(const std::string& channel) const;

    // For tests. These act on every connection.

    void SendFrame(const std::string& text, bool isText = true);
    void Disconnect(int code, const std::string& reason);
    void Drop();
    /// No ping, answer or publication goes out meanwhile.
    void SetSilent(bool value) { silent = value; }
    /// The next command of that name ("Connect", "Subscribe"...) gets this reply and its id; with null, none.
    void AnswerNext(const std::string& command, Json reply);
    /// The latest commands, as they arrived since the last call.
    std::vector<std::string> TakeFrames();

private:
    struct Connection {
        std::shared_ptr<Peer> peer;
        std::optional<UserId> user;
        std::set<std::string> channels;
        Context::TimerId pingTimer = 0;
    };

    void Accept(const std::shared_ptr<Peer>& peer);
    void Receive(Connection& connection, const std::string& frame);
    Json Answer(Connection& connection, const std::string& command, const Json& request);
    Json Connect(Connection& connection, const Json& request);
    void SchedulePing(Connection& connection);
    void Write(const Connection& connection, const std::string& text) const;

    Context& context;
    std::list<Connection> connections;
    std::map<std::string, std::uint64_t> offsets;
    std::map<std::string, std::deque<Json>> scripted;
    std::deque<std::string> frames;
    int clientsSeen = 0;
    bool silent = false;
};

}  // namespace KilnSandbox
