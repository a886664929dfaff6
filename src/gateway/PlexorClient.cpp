/*
 * Matches replies to waiting calls by request id and hands the other replies to push handlers by
 * service and reply code. SendRequest files a call in the map before sending it; the call leaves
 * the map through its reply, its timeout, a failed send or ClearRequest. While connected, up to
 * two loops run beside this, one for keep-alive and one for a custom heartbeat; a connect restarts
 * them and a disconnect stops them and cancels the waiting calls.
 */
#include "gateway/PlexorClient.h"

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/Log.h"

namespace KavriFramework {
namespace {

constexpr int kShortestHeartBeatMs = 1000;

int PushKey(int serviceCode, int replyCode) {
    // Packs both codes into one key, the service in the upper 16 bits: service 2 with code 5 gives
    // 131077. The reply code has to fit into 16 bits, or it would run into the service part. The
    // typed Subscribe takes the key apart again.
    return static_cast<int>(static_cast<std::uint32_t>(serviceCode) << 16 | static_cast<std::uint32_t>(replyCode));
}

std::int64_t UnixSeconds() {
    return Clock::WallMs() / 1000;
}

void WarnOfEnd(const char* loop, std::string_view reason) {
    Log::Warning(fmt::format("[PlexorClient] {}:{}", loop, reason));
}

}  // namespace

PlexorClient::PlexorClient(std::string name, int keepAlive) : NetClient(std::move(name), keepAlive) {}

PlexorClient::~PlexorClient() {
    EndLife();
    ClearRequest();
}

std::uint32_t PlexorClient::GetRequestId() {
    // After the largest value the count goes on at 1, skipping 0.
    return reqidCounter = reqidCounter == UINT32_MAX ? 1 : reqidCounter + 1;
}

bool PlexorClient::SendMsg(int servercode, const std::string& method, const std::string& data,
                           const std::string& nodeid, std::optional<std::uint32_t> reqid, bool NoReply,
                           const std::string& stream) {
    plexor::Request request;
    request.set_id(reqid.value_or(0));
    request.set_service_code(servercode);
    request.set_method(method);
    request.set_data(data);
    request.set_node_id(nodeid);
    request.set_no_reply(NoReply);
    request.set_stream(stream);
    return SendData(request.SerializeAsString());
}

std::optional<PlexorClient::RequestCompletionSource> PlexorClient::SendRequest(int servercode,
                                                                               const std::string& method,
                                                                               const std::string& data,
                                                                               const std::string& nodeid, int timeout,
                                                                               const std::string& stream) {
    const std::uint32_t id = GetRequestId();
    const RequestCompletionSource source(id);
    // Filed before sending, so that a reply always finds its call; a failed send takes it out
    // again.
    requests.insert_or_assign(id, source);
    if (!SendMsg(servercode, method, data, nodeid, id, false, stream)) {
        requests.erase(id);
        return std::nullopt;
    }
    // Once the entry is gone, a late reply no longer finds its call and goes to the push handlers
    // instead.
    source.OnTimeout(timeout, {this, [this](std::uint32_t expired) { requests.erase(expired); }});
    return source;
}

PlexorClient::RequestCompletionSource PlexorClient::RawRequest(int servercode, const std::string& method,
                                                               const std::string& data, const std::string& nodeid,
                                                               int timeout, const std::string& stream) {
    if (auto source = SendRequest(servercode, method, data, nodeid, timeout, stream)) return std::move(*source);
    return RequestCompletionSource::Empty();
}

bool PlexorClient::Post(int servercode, const std::string& method, const std::string& data, const std::string& nodeid,
                        const std::string& stream) {
    return SendMsg(servercode, method, data, nodeid, std::nullopt, true, stream);
}

bool PlexorClient::Finish(const plexor::Reply& reply) {
    if (reply.request_id() == 0) return false;
    // The call is taken out of the map before it is completed, so a second reply with the same id
    // cannot complete it again.
    const auto call = requests.extract(reply.request_id());
    return call && call.mapped().SetResult(reply);
}

void PlexorClient::ClearRequest() {
    // The map is emptied first and the loop runs over the old content, so a callback that sends a
    // new request or clears again does not disturb the iteration.
    for (const auto& [id, source] : std::exchange(requests, {})) source.Cancel();
}

void PlexorClient::On(int serverCode, int messageType, const PushHandler& onNotify) {
    subjects[PushKey(serverCode, messageType)].Add(onNotify);
}

void PlexorClient::Remove(int serviceId, int messageType, const PushHandler& onNotify) {
    subjects[PushKey(serviceId, messageType)].Remove(onNotify);
}

void PlexorClient::AddParser(int server_code, int replay_code, const ProtoMessage& parser) {
    // Only the address is kept, so the parser has to outlive this client, as a default instance
    // does. The second map leads from the message type back to the key, for the typed Subscribe.
    msgId2Parser[PushKey(server_code, replay_code)] = &parser;
    msgType2MsgID[parser.GetDescriptor()] = PushKey(server_code, replay_code);
}

std::unique_ptr<ProtoMessage> PlexorClient::ParseMessage(int server_code, int reply_code,
                                                         const std::string& data) const {
    const auto parser = msgId2Parser.find(PushKey(server_code, reply_code));
    if (parser == msgId2Parser.end()) return nullptr;
    std::unique_ptr<ProtoMessage> message(parser->second->New());
    ParseBody(data, *message);
    return message;
}

void PlexorClient::SetCustomHeartBet(int mills, Delegate<void(PlexorClient&)> action) {
    customHeartBeat = std::move(action);
    customHeartBetMills = std::max(kShortestHeartBeatMs, mills);
}

std::string PlexorClient::ToString() const {
    return fmt::format("{}:{}:{}:{}", Name, Address, Port, EnumName(State()));
}

void PlexorClient::OnConnectEvent() {
    // Ends the loops of an earlier connection, so that no pulse runs twice.
    StopPulses();
    if (KeepAliveMillSec > 0 && NetType != NetType::Websocket) {
        // The keep-alive is an empty frame, and WebSocket connections go without it.
        keepAlive.routine = routines.Start(Beat(&keepAlive, &KeepAliveMillSec, {this, [this] { SendData({}); }}));
    }
    if (customHeartBeat) {
        heartBet.routine =
            routines.Start(Beat(&heartBet, &customHeartBetMills, {this, [this] { customHeartBeat(*this); }}));
    }
}

void PlexorClient::OnReciveDataEvent(const std::string& data) {
    plexor::Reply reply;
    if (!reply.ParseFromString(data)) return;
    // Any readable reply puts off the next keep-alive, which is therefore sent only after a quiet
    // period. The custom heartbeat has its own stamp and does not wait for quiet.
    keepAlive.stampSeconds = UnixSeconds();
    if (Finish(reply)) return;
    const auto handlers = subjects.find(PushKey(reply.service_code(), reply.code()));
    if (handlers != subjects.end()) handlers->second.Raise(reply);
}

void PlexorClient::OnDisconnect() {
    StopPulses();
    ClearRequest();
}

Task<> PlexorClient::Beat(Pulse* pulse, const int* periodMs, Action action) {
    pulse->stampSeconds = UnixSeconds();
    for (bool healthy = true; healthy;) {
        co_await Wait(1);
        // Time is looked at once a second and in whole seconds, so a period is in effect rounded
        // up: 2500 ms fails at 2 seconds and passes at 3.
        if ((UnixSeconds() - pulse->stampSeconds) * 1000 < *periodMs) continue;
        pulse->stampSeconds = UnixSeconds();
        // An action that fails is logged and ends its loop; the next connect starts a new one.
        healthy = Guard(action, [name = pulse->name](const Failure& failure) { WarnOfEnd(name, failure.message); });
    }
}

void PlexorClient::StopPulses() {
    for (const Pulse* pulse : {&keepAlive, &heartBet}) {
        if (pulse->routine.IsRunning()) WarnOfEnd(pulse->name, "The operation was canceled.");
        pulse->routine.Stop();
    }
}

}  // namespace KavriFramework
