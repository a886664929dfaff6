/*
 * Answers calls to a few small services over WebSocket messages or a length-prefixed TCP stream.
 * Both transports meet in Handle, which decodes the envelope, lets Answer choose a reply and
 * possibly a push, and encodes them for the session. Authorize must succeed on a session before
 * its other calls are served. Scripted replies, the frame log and the holding switch are shared by
 * all sessions, while the user, unread bytes and held answers belong to one.
 */
#include "sandbox/services/Gateway.h"

#include <cstring>

#include <google/protobuf/unknown_field_set.h>

namespace KilnSandbox {
namespace {

using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

constexpr std::size_t kFramesKept = 200;
constexpr std::uint32_t kLongestFrame = 16 << 20;
constexpr std::uint64_t kRoomId = 1;
// The order matters, as these values travel as service numbers, from kGateway as 0 to kRoom as 4.
enum ServiceCode { kGateway, kAuth, kEcho, kHall, kRoom };
enum StatusCode { kUnimplemented = 12, kUnauthenticated = 16 };

/// A received message. A missing field reads as zero or empty.
class Fields {
public:
    // An unknown field set accepts well-formed fields without a schema. Empty input parses too,
    // and then each field reads as missing.
    explicit Fields(const std::string& bytes) {
        if (!fields.ParseFromString(bytes)) throw std::runtime_error("unreadable gateway message");
    }

    std::uint64_t Number(int number) const {
        const UnknownField* field = Find(number, UnknownField::TYPE_VARINT);
        return field ? field->varint() : 0;
    }

    std::string Bytes(int number) const {
        const UnknownField* field = Find(number, UnknownField::TYPE_LENGTH_DELIMITED);
        return field ? field->length_delimited() : "";
    }

private:
    // Searches from the end so that the last occurrence of a repeated field wins. The wire type
    // must match as well: a number sent where bytes are expected counts as missing.
    const UnknownField* Find(int number, UnknownField::Type type) const {
        for (int index = fields.field_count() - 1; index >= 0; --index) {
            if (fields.field(index).number() == number && fields.field(index).type() == type)
                return &fields.field(index);
        }
        return nullptr;
    }

    UnknownFieldSet fields;
};

/// A message of these values as its fields 1, 2, 3 and so on.
template <class... Value>
std::string Message(const Value&... values) {
    UnknownFieldSet fields;
    int number = 0;
    // Text and nested messages are written as bytes, numbers, bools and enums as varints.
    // Message(1, 0, "bad token") writes 1, 0 and the text as fields 1, 2 and 3; the zero is
    // written out, not dropped.
    const auto add = [&]<class T>(const T& value) {
        if constexpr (std::is_convertible_v<T, std::string>) {
            fields.AddLengthDelimited(++number, value);
        } else {
            fields.AddVarint(++number, static_cast<std::uint64_t>(value));
        }
    };
    (add(values), ...);
    std::string bytes;
    fields.SerializeToString(&bytes);
    return bytes;
}

std::optional<Gateway::Reply> AnswerRoom(const std::string& method, const Fields& request, UserId user) {
    // For user 7 this nests 7 and "Player 7" as fields 1 and 2.
    const std::string player = Message(user, "Player " + std::to_string(user));
    if (method == "Join") return {{kRoom, 1, Message("Tarvo")}};
    if (method == "ApplyLock") return {{kRoom, 5, Message(true, Message(request.Bytes(2)))}};
    if (method == "SubmitEvent") return {{kRoom, 6, Message(true)}};
    if (method == "GetEvents") return {{kRoom, 7, Message(request.Number(1))}};
    if (method == "Refresh") return {{kRoom, 8, Message(player)}};
    if (method == "GetPlayers") return {{kRoom, 9, Message(player)}};
    if (method == "Initialize" || method == "Ready" || method == "Leave" || method == "Chat") return {{kRoom}};
    // Answer turns this into a kUnimplemented refusal.
    return std::nullopt;
}

}  // namespace

struct Gateway::Call {
    // Goes out under kGateway instead of the called service, so the service and method are
    // repeated inside, followed by the nested status.
    Reply Refusal(StatusCode code, const std::string& text) const {
        return {kGateway, 1, Message(service, method, Message(code, text))};
    }

    std::uint64_t service;
    std::string method;
    Fields request;
};

Gateway::Gateway(Context& context) : context(context) {
    context.WebSocket("/gateway", [this](const std::shared_ptr<Peer>& peer, const Request&) { Accept(peer, false); });
    tcpPort = context.ListenTcp([this](const std::shared_ptr<Peer>& peer) { Accept(peer, true); });
    context.Settings()["gatewayUrl"] = context.GetAddresses().wss + "/gateway";
}

void Gateway::Accept(const std::shared_ptr<Peer>& peer, bool isTcp) {
    const auto session = sessions.insert(sessions.end(), {peer, isTcp});
    peer->onClose = [this, session](int) { sessions.erase(session); };
    peer->onMessage = [this, session](const std::string& bytes, bool) {
        // TCP chunks need not match frame borders, whereas a WebSocket message is one whole
        // envelope.
        if (session->isTcp) return ReceiveStream(*session, bytes);
        Remember(bytes);
        // An empty answer means that the call wanted none or that Handle has put it aside.
        if (std::string answer = Handle(*session, bytes); !answer.empty()) session->peer->Send(std::move(answer));
    };
}

void Gateway::ReceiveStream(Session& session, const std::string& bytes) {
    session.unread += bytes;
    std::string_view rest = session.unread;
    // A frame is a four-byte length in host byte order, then that many bytes. With a length of 5,
    // a chunk of 6 bytes is kept, as 9 are needed; 3 more complete the frame.
    for (std::uint32_t length = 0; rest.size() >= sizeof length; rest.remove_prefix(sizeof length + length)) {
        std::memcpy(&length, rest.data(), sizeof length);
        // Checked before waiting for the body, so an oversized length is not buffered first.
        if (length > kLongestFrame) throw std::runtime_error("gateway frame too long");
        if (rest.size() < sizeof length + length) break;
        Remember(std::string(rest.substr(0, sizeof length + length)));
        // An empty frame is remembered but gets no answer; the loop step still moves past its
        // head.
        if (length == 0) continue;
        if (std::string answer = Handle(session, std::string(rest.substr(sizeof length, length))); !answer.empty()) {
            session.peer->Send(std::move(answer));
        }
    }
    // The view points into this buffer, so handled bytes are removed only after the loop. With 20
    // bytes buffered and 6 left over, the first 14 go.
    session.unread.erase(0, session.unread.size() - rest.size());
}

std::string Gateway::Handle(Session& session, const std::string& envelope) {
    const Fields fields(envelope);
    std::optional<Reply> push;
    // Envelope fields 2, 3 and 4 are the service, method and request body. This runs even when a
    // scripted reply is waiting, so Authorize still sets the user and a push still goes out.
    Reply reply = Answer(session, {fields.Number(2), fields.Bytes(3), Fields(fields.Bytes(4))}, push);
    if (!scripted.empty()) {
        reply = std::move(scripted.front());
        scripted.pop_front();
    }
    // The push leaves ahead of the answer, under request id 0, and is not subject to holding.
    if (push) session.peer->Send(Encode(session, 0, *push));
    // A non-zero field 6 marks a call that wants no answer. It has used up a scripted reply by
    // now, if one was queued.
    if (fields.Number(6) != 0) return {};
    std::string answer = Encode(session, fields.Number(1), reply);
    // The exchange leaves the answer empty, so the caller sends nothing until Release does.
    if (holding) session.held.push_back(std::exchange(answer, {}));
    return answer;
}

Gateway::Reply Gateway::Answer(Session& session, const Call& call, std::optional<Reply>& push) const {
    if (call.service == kAuth && call.method == "Authorize") {
        // Assigned even when the token yields no user, so a failed attempt also ends an earlier
        // authorisation.
        session.user = context.UserOf(call.request.Bytes(1));
        return {kAuth, 1, session.user ? Message(0, *session.user) : Message(1, 0, "bad token")};
    }
    if (!session.user) return call.Refusal(kUnauthenticated, "not authorised");
    if (call.service == kEcho && call.method == "Echo") return {kEcho, 1, Message(call.request.Bytes(1))};
    if (call.service == kHall) {
        const Reply match{kHall, 1, Message(true, "sandbox", kRoomId)};
        if (call.method == "Ping") return {kHall, 3, Message(call.request.Number(1), context.NowMs())};
        // SingleGame returns the match as its reply, while ApplyMatch gets an empty reply and the
        // match as a push.
        if (call.method == "SingleGame") return match;
        if (call.method == "ApplyMatch") push = match;
        if (call.method == "CancelMatch") push = {kHall, 2, Message(true)};
        if (push) return {kHall};
    }
    const auto reply = call.service == kRoom ? AnswerRoom(call.method, call.request, *session.user) : std::nullopt;
    return reply ? *reply : call.Refusal(kUnimplemented, "no such method");
}

std::string Gateway::Encode(const Session& session, std::uint64_t requestId, const Reply& reply) {
    std::string bytes = Message(requestId, reply.service, reply.code, reply.data);
    // The length excludes its own four bytes: a 9-byte message leaves as 13 bytes on TCP, and as 9
    // on a WebSocket.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (session.isTcp) bytes.insert(0, reinterpret_cast<const char*>(&length), sizeof length);
    return bytes;
}

void Gateway::Remember(std::string frame) {
    frames.push_back(std::move(frame));
    if (frames.size() > kFramesKept) frames.pop_front();
}

void Gateway::Push(const Reply& push) {
    for (const Session& session : sessions) session.peer->Send(Encode(session, 0, push));
}

void Gateway::SendRaw(const std::string& bytes) {
    // Skips Encode, so on TCP the caller must supply the length head for a well-formed frame.
    for (const Session& session : sessions) session.peer->Send(bytes);
}

void Gateway::Drop() {
    for (const Session& session : sessions) session.peer->Drop();
}

void Gateway::Close() {
    for (const Session& session : sessions) session.peer->Close(1000, "goodbye");
}

void Gateway::Release() {
    holding = false;
    for (Session& session : sessions) {
        // Order is reversed within each session: answers held as 1, 2, 3 leave as 3, 2, 1.
        for (; !session.held.empty(); session.held.pop_back()) session.peer->Send(session.held.back());
    }
}

std::vector<std::string> Gateway::TakeFrames() {
    const auto taken = std::exchange(frames, {});
    return {taken.begin(), taken.end()};
}

}  // namespace KilnSandbox
