/*
 * Plays the server end of a channel protocol: JSON commands arrive in binary WebSocket messages
 * and JSON replies leave as text. Each binary frame runs through Receive, which logs it and takes
 * either a reply queued by AnswerNext or the one Answer works out. Connect must put a user on the
 * connection before Answer accepts other commands, and it starts the repeating ping. Publish reads
 * the channel sets that Subscribe and Unsubscribe keep, and numbers what it sends per channel.
 */
#include "sandbox/services/Channels.h"

#include <algorithm>

#include "sandbox/RequestParsing.h"

namespace KilnSandbox {
namespace {

constexpr std::size_t kFramesKept = 200;
constexpr int kUnauthorized = 101;
constexpr int kUnknownCommand = 104;
constexpr int kAlreadySubscribed = 105;
constexpr int kBadFrameCloseCode = 3501;

Json Refusal(int code, const std::string& message) {
    return {{"error", {{"code", code}, {"message", message}}}};
}

// Calls nest: Result("push", Result("disconnect", ...)) gives {"push": {"disconnect": ...}}.
Json Result(const std::string& name, Json result = Json::object()) {
    return {{name, std::move(result)}};
}

/// Commands carry bytes as arrays of numbers; replies carry only objects raw.
Json Payload(const Json& numbers) {
    // The numbers 123 and 125 spell "{}" and give an empty object; a payload that parses to a
    // number or an array comes back as null.
    const auto bytes = numbers.get<std::vector<unsigned char>>();
    Json payload = ParseJson(std::string(bytes.begin(), bytes.end()));
    return payload.is_object() ? payload : Json();
}

}  // namespace

Channels::Channels(Context& context) : context(context) {
    context.WebSocket("/connection/websocket",
                      [this](const std::shared_ptr<Peer>& peer, const Request&) { Accept(peer); });
}

void Channels::Accept(const std::shared_ptr<Peer>& peer) {
    // A list keeps this iterator valid while other connections come and go, so both callbacks can
    // hold it until onClose erases the entry.
    const auto connection = connections.insert(connections.end(), {peer});
    peer->onMessage = [this, connection](const std::string& frame, bool isText) {
        if (isText) return connection->peer->Close(kBadFrameCloseCode, "commands are binary messages");
        Receive(*connection, frame);
    };
    peer->onClose = [this, connection](int) {
        // The timer's callback refers to this connection, so it has to be cancelled before the
        // entry is erased.
        context.Cancel(connection->pingTimer);
        connections.erase(connection);
    };
}

void Channels::Receive(Connection& connection, const std::string& frame) {
    // Logged before parsing, so TakeFrames also shows a frame that turns out to be unreadable.
    frames.push_back(frame);
    if (frames.size() > kFramesKept) frames.pop_front();
    const Json command = ParseJson(frame);
    const int id = command.at("Id");
    // The member with an object value is the command, so {"Id": 3, "Connect": {...}} skips "Id"
    // and runs "Connect". Two such members would get two replies with the same id.
    for (const auto& [name, request] : command.items()) {
        if (!request.is_object()) continue;
        Json reply;
        if (auto& script = scripted[name]; script.empty()) {
            reply = Answer(connection, name, request);
        } else {
            reply = std::move(script.front());
            script.pop_front();
            // A scripted reply bypasses Connect, so the user is set here; otherwise the commands
            // after it would be refused as unauthorized. No ping starts on this path.
            if (reply.contains("connect")) connection.user = context.UserOf(request.value("Token", ""));
        }
        if (reply.is_null()) continue;
        reply["id"] = id;
        Write(connection, reply.dump());
    }
}

Json Channels::Answer(Connection& connection, const std::string& command, const Json& request) {
    if (command == "Connect") return Connect(connection, request);
    if (!connection.user) return Refusal(kUnauthorized, "unauthorized");
    if (command == "Subscribe") {
        const bool isNew = connection.channels.insert(request.at("Channel").get<std::string>()).second;
        return isNew ? Result("subscribe") : Refusal(kAlreadySubscribed, "already subscribed");
    }
    if (command == "Unsubscribe") {
        connection.channels.erase(request.at("Channel").get<std::string>());
        return Result("unsubscribe");
    }
    if (command == "Refresh") {
        // The check at the top guarantees a user here, so a token that yields no user cannot
        // match.
        const bool isSameUser = context.UserOf(request.at("Token").get<std::string>()) == connection.user;
        return isSameUser ? Result("refresh") : Refusal(kUnauthorized, "unauthorized");
    }
    if (command == "SubRefresh") return Result("sub_refresh");
    if (command == "Rpc") return Result("rpc", {{"data", Payload(request.at("Data"))}});
    // Null tells Receive to send no reply.
    if (command == "Send") return nullptr;
    // Only the server publishes, or a player could announce a result.
    return Refusal(kUnknownCommand, "not available");
}

Json Channels::Connect(Connection& connection, const Json& request) {
    connection.user = context.UserOf(request.at("Token").get<std::string>());
    if (!connection.user) return Refusal(kUnauthorized, "unauthorized");
    SchedulePing(connection);
    return Result("connect",
                  {{"client", "client-" + std::to_string(++clientsSeen)}, {"ping", kPingSeconds}, {"pong", true}});
}

void Channels::SchedulePing(Connection& connection) {
    // Connecting again replaces the pending ping instead of starting a second chain, since each
    // ping arms the next.
    context.Cancel(connection.pingTimer);
    connection.pingTimer = context.After(kPingSeconds, [this, &connection] {
        Write(connection, "{}");
        SchedulePing(connection);
    });
}

void Channels::Write(const Connection& connection, const std::string& text) const {
    if (!silent) connection.peer->SendText(text);
}

void Channels::Publish(const std::string& channel, const Json& data) {
    // Returning here leaves the offset alone: of three publications, the second without
    // subscribers, the others get 1 and 2. Silence does not stop the count, so a subscriber can
    // see a gap afterwards.
    if (SubscriberCount(channel) == 0) return;
    const std::string frame =
        Result("push", {{"channel", channel}, {"pub", {{"data", data}, {"offset", ++offsets[channel]}}}}).dump();
    for (const Connection& connection : connections) {
        if (connection.channels.contains(channel)) Write(connection, frame);
    }
}

int Channels::SubscriberCount(const std::string& channel) const {
    return static_cast<int>(
        std::ranges::count_if(connections, [&](const Connection& one) { return one.channels.contains(channel); }));
}

void Channels::SendFrame(const std::string& text, bool isText) {
    // Goes straight to the peer, so SetSilent does not hold it back.
    for (const Connection& connection : connections)
        isText ? connection.peer->SendText(text) : connection.peer->Send(text);
}

void Channels::Disconnect(int code, const std::string& reason) {
    // Sends the push alone; the socket stays open until one side closes it.
    SendFrame(Result("push", Result("disconnect", {{"code", code}, {"reason", reason}})).dump());
}

void Channels::Drop() {
    for (const Connection& connection : connections) connection.peer->Drop();
}

void Channels::AnswerNext(const std::string& command, Json reply) {
    scripted[command].push_back(std::move(reply));
}

std::vector<std::string> Channels::TakeFrames() {
    const auto taken = std::exchange(frames, {});
    return {taken.begin(), taken.end()};
}

}  // namespace KilnSandbox
