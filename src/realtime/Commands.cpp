/*
 * Turns client calls into numbered protocol commands and matches the server's replies to them. A
 * command is registered in `futures`, which gives it its id, and is then sent at once or kept
 * there as `unsent` until `SendWaitingCommands`. A reply, a timeout, a failed send and a lost
 * connection all lead to `Complete`, which takes the entry out before it calls the outcome. The
 * `futures` map is shared by these steps without a lock, so they must stay on the client's
 * executor.
 */
#include "platform/base/Guard.h"
#include "realtime/ChannelClient.h"
#include "realtime/ChannelSubscription.h"
#include "realtime/FrameCodec.h"
#include "realtime/Replies.h"

namespace KavriFramework {
namespace {

/// `read` gives the reply's result, or nothing when it is missing.
template <class T, class Read>
ChannelClient::Outcome Answering(ResultCallback<T> cb, Read read) {
    // A failure on this side comes first, then an error in the reply, and only then is the result
    // read. The callback therefore gets either an error or a result, not both.
    return [cb = std::move(cb), read](const ErrorPtr& failure, const Protocol::Reply& reply) {
        if (const ErrorPtr error = failure ? failure : Replies::GetReplyError(reply)) return cb(error, std::nullopt);
        const std::optional<T> result = read(reply);
        cb(result ? nullptr : Replies::MissingResult(), result);
    };
}

}  // namespace

void ChannelClient::Rpc(std::string method, std::string data, ResultCallback<RPCResult> cb) {
    Protocol::Command command;
    command.mutable_rpc()->set_method(std::move(method));
    command.mutable_rpc()->set_data(std::move(data));
    Queue([this, command, cb] {
        EnqueueCommandFuture(
            command, Answering(cb, [](const Protocol::Reply& reply) { return RPCResult{.Data = reply.rpc().data()}; }));
    });
}

void ChannelClient::Publish(std::string channel, std::string data, ResultCallback<PublishResult> cb) {
    Protocol::Command command;
    command.mutable_publish()->set_channel(std::move(channel));
    command.mutable_publish()->set_data(std::move(data));
    Queue([this, command, cb] {
        // The reply's content is not read: any reply without an error counts as success.
        EnqueueCommandFuture(command, Answering(cb, [](const Protocol::Reply&) { return PublishResult{}; }));
    });
}

void ChannelClient::Send(std::string data, CompletionCallback cb) {
    Protocol::Command command;
    command.mutable_send()->set_data(std::move(data));
    Queue([this, command, cb] {
        // No reply is expected here. `Transmit` completes the command as soon as the socket has
        // taken the frame, so `failure` is all there is to report.
        EnqueueCommandFuture(command, [cb](const ErrorPtr& failure, const Protocol::Reply&) { cb(failure); });
    });
}

void ChannelClient::RefreshSynchronized(ResultCallback<Protocol::RefreshResult> cb) {
    Protocol::Command command;
    // Precondition: `token` holds a value, since it is dereferenced here.
    command.mutable_refresh()->set_token(*token);
    EnqueueCommandFuture(command, Answering(std::move(cb), [](const Protocol::Reply& reply) {
                             return reply.has_refresh() ? std::optional(reply.refresh()) : std::nullopt;
                         }));
}

void ChannelClient::SubRefreshSynchronized(const std::string& channel, const std::string& channelToken,
                                           ResultCallback<Protocol::SubRefreshResult> cb) {
    Protocol::Command command;
    command.mutable_sub_refresh()->set_channel(channel);
    command.mutable_sub_refresh()->set_token(channelToken);
    EnqueueCommandFuture(command, Answering(std::move(cb), [](const Protocol::Reply& reply) {
                             return reply.has_sub_refresh() ? std::optional(reply.sub_refresh()) : std::nullopt;
                         }));
}

void ChannelClient::SendSubscribe(const Protocol::SubscribeRequest& request) {
    // Nothing is parked for later, unlike in `EnqueueCommandFuture`: without a connection the
    // request is dropped.
    if (state != ClientState::CONNECTED) return;
    Protocol::Command command;
    *command.mutable_subscribe() = request;
    // An outcome that arrives after the state has left CONNECTED is ignored. A failure while still
    // connected goes to `ProcessDisconnect` and not to the subscription.
    const Outcome outcome = [this, channel = request.channel()](const ErrorPtr& failure, const Protocol::Reply& reply) {
        if (state != ClientState::CONNECTED) return;
        if (failure) return ProcessDisconnect(CONNECTING_SUBSCRIBE_TIMEOUT, "subscribe timeout", true);
        HandleSubscribeReply(channel, reply);
    };
    Register(command, outcome, true);
    // The result needs no check: a frame that was not taken gets no reply, so the timeout
    // registered above deals with it.
    SendFrame(command);
}

void ChannelClient::HandleSubscribeReply(const std::string& channel, const Protocol::Reply& reply) {
    // The subscription may have been removed while its request was under way. Its reply is then
    // dropped.
    const auto sub = GetSub(channel);
    if (!sub) return;
    if (const auto error = Replies::GetReplyError(reply)) return sub->SubscribeError(error);
    reply.has_subscribe() ? sub->MoveToSubscribed(reply.subscribe()) : sub->SubscribeError(Replies::MissingResult());
}

void ChannelClient::SendUnsubscribe(const std::string& channel) {
    if (state != ClientState::CONNECTED) return;
    Protocol::Command command;
    command.mutable_unsubscribe()->set_channel(channel);
    Register(command, nullptr, false);
    SendFrame(command);
}

std::uint32_t ChannelClient::Register(Protocol::Command& command, Outcome outcome, bool timesOut) {
    // Incremented before use, because `ProcessReply` takes id 0 for a push or a ping. With
    // `lastId` at 0, the first command gets id 1.
    const std::uint32_t id = ++lastId;
    command.set_id(id);
    PendingReply& pending = futures[id];
    pending.outcome = std::move(outcome);
    if (timesOut) {
        // The clock starts at registration, so waiting for the connection counts too: with a
        // `Timeout` of 5000, a command parked for 3000 ms has 2000 ms left for its reply. The
        // timer belongs to the entry, so completing the command cancels it.
        pending.timeout.Start(executor, shared_from_this(), opts.Timeout,
                              [this, id] { Complete(id, std::make_shared<TimeoutError>()); });
    }
    return id;
}

void ChannelClient::EnqueueCommandFuture(Protocol::Command command, Outcome outcome) {
    // Registering must come first: it writes the id into `command`, and both sending and parking
    // rely on that id.
    const std::uint32_t id = Register(command, std::move(outcome), true);
    if (state == ClientState::CONNECTED) return Transmit(command);
    futures.at(id).unsent = std::move(command);
}

bool ChannelClient::SendFrame(const Protocol::Command& command) {
    return socket && socket->Send(FrameCodec::SerializeCommand(command));
}

void ChannelClient::Transmit(const Protocol::Command& command) {
    if (!SendFrame(command))
        return Complete(command.id(), std::make_shared<TransportError>("the frame could not be sent"));
    if (command.has_send()) Complete(command.id(), nullptr);
}

void ChannelClient::SendWaitingCommands() {
    // Collected before sending, because `Transmit` may complete a command and so remove its entry
    // from `futures` during the loop. Emptying `unsent` keeps a command from being sent twice.
    std::vector<Protocol::Command> waiting;
    for (auto& [id, pending] : futures) {
        if (auto command = std::exchange(pending.unsent, std::nullopt)) waiting.push_back(std::move(*command));
    }
    // False sorts before true, so `send` commands go last and the rest keep their order: send,
    // rpc, publish becomes rpc, publish, send.
    std::ranges::stable_sort(waiting, {}, &Protocol::Command::has_send);
    for (const Protocol::Command& command : waiting) Transmit(command);
}

void ChannelClient::Complete(std::uint32_t id, const ErrorPtr& failure, const Protocol::Reply& reply) {
    // Taken out before the callback runs, so the callback may change `futures` freely. A second
    // completion, such as a reply that comes after the timeout, finds nothing and does nothing.
    const auto pending = futures.extract(id);
    if (pending) Guard("Realtime callback", [&] { pending.mapped().outcome(failure, reply); });
}

void ChannelClient::FailPendingReplies() {
    // Starts from `begin()` each time, since a callback may add or remove entries and invalidate
    // an iterator. Commands still parked unsent fail here as well.
    while (!futures.empty())
        Complete(futures.begin()->first, std::make_shared<TransportError>("the connection was lost"));
}

void ChannelClient::ProcessReply(const Protocol::Reply& reply) {
    if (reply.id() != 0) return Complete(reply.id(), nullptr, reply);
    reply.has_push() ? HandlePush(reply.push()) : HandlePing();
}

}  // namespace KavriFramework
