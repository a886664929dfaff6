#include "platform/net/ConnectionSession.h"

#include "platform/base/Threads.h"

namespace Kiln {

using Link = Connection::Link;

Link::Link(ConnectionEvents events)
    : events(std::move(events)), order(MainThread::NextOrder()), network(NetworkState::Get()) {}

void Link::Start(const std::string& address, std::function<std::shared_ptr<ConnectionSession>(NetworkState&)> make) {
    NetworkState& state = *NetworkState::Get();
    if (state.Refuses(address)) return ReportEnd({ConnectionEnding::Refused, 0, NetworkState::kRefusedByHook});
    state.Loop().Post([self = shared_from_this(), &state, make = std::move(make)] {
        const std::shared_ptr<ConnectionSession> started = make(state);
        self->session = started;
        started->Start();
    });
}

void Link::WithSession(std::function<void(ConnectionSession&)> work) {
    const std::shared_ptr<NetworkState> state = network.lock();
    if (!state) return;
    state->Loop().Post([self = shared_from_this(), work = std::move(work)] {
        if (const auto present = self->session.lock()) work(*present);
    });
}

void Link::SetDeadline(Seconds delay, ConnectionEnd end) {
    ClockTimer timer = ClockTimer::After(delay, [weak = weak_from_this(), end = std::move(end)] {
        if (const auto self = weak.lock()) self->End(end);
    });
    const std::lock_guard lock(mutex);
    std::swap(deadline, timer);
}

void Link::PingEvery(Seconds interval) {
    ClockTimer timer = ClockTimer::Every(interval, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self || self->GetStage() != Stage::Open) return;
        self->WithSession([](ConnectionSession& open) { open.Queue({.kind = Outgoing::Kind::Ping}); });
    });
    const std::lock_guard lock(mutex);
    std::swap(pings, timer);
}

Link::Stage Link::GetStage() const {
    const std::lock_guard lock(mutex);
    return stage;
}

Link::Stage Link::Advance(Stage next) {
    ClockTimer oldDeadline;
    ClockTimer oldPings;
    const std::lock_guard lock(mutex);
    if (next <= stage) return stage;
    std::swap(deadline, oldDeadline);
    if (next != Stage::Open) std::swap(pings, oldPings);
    return std::exchange(stage, next);
}

Link::Stage Link::Drop() {
    const Stage before = Advance(Stage::Ended);
    if (before != Stage::Ended) WithSession([](ConnectionSession& present) { present.Drop(); });
    return before;
}

std::string Link::Protocol() const {
    const std::lock_guard lock(mutex);
    return protocol;
}

void Link::ReportOpen(std::string chosen) {
    {
        const std::lock_guard lock(mutex);
        protocol = std::move(chosen);
    }
    const auto open = [self = shared_from_this()] {
        if (self->Advance(Stage::Open) == Stage::Connecting) self->events.onOpen();
    };
    MainThread::Post(open, order);
}

void Link::ReportMessage(std::string bytes, bool isText) {
    auto deliver = [self = shared_from_this(), bytes = std::move(bytes), isText] {
        if (self->GetStage() == Stage::Open) self->events.onMessage(bytes, isText);
    };
    MainThread::Post(std::move(deliver), order);
}

void Link::ReportEnd(ConnectionEnd end) {
    MainThread::Post([self = shared_from_this(), end = std::move(end)] { self->End(end); }, order);
}

void Link::End(const ConnectionEnd& end) {
    if (Drop() != Stage::Ended) events.onEnd(end);
}

void ConnectionSession::Connect(const std::string& host, int port) {
    if (port < 1 || port > UINT16_MAX) return End({ConnectionEnding::Refused, 0, "Invalid port"});
    LookUpHost(socket.GetLoop(), host, [self = shared_from_this(), host, port](std::vector<std::string> addresses) {
        if (addresses.empty()) return self->End({ConnectionEnding::Refused, 0, "Cannot resolve host " + host});
        self->TryAddresses(std::move(addresses), port);
    });
}

void ConnectionSession::TryAddresses(std::vector<std::string> addresses, int port) {
    if (hasEnded) return;
    const std::string first = addresses.front();
    addresses.erase(addresses.begin());
    socket.Connect(first, port, [self = shared_from_this(), others = std::move(addresses), port](SocketError error) {
        if (error && !others.empty()) return self->TryAddresses(others, port);
        if (!self->EndedBy(error, ConnectionEnding::Refused)) self->OnConnected();
    });
}

void ConnectionSession::Queue(Connection::Outgoing outgoing) {
    if (hasEnded) return;
    if (queue.size() > 1 && IsStream()) {
        queue.back().bytes += outgoing.bytes;
        return;
    }
    queue.push_back(std::move(outgoing));
    if (queue.size() == 1) Write(queue.front());
}

void ConnectionSession::OnWritten(SocketError error) {
    if (EndedBy(error, ConnectionEnding::SendFailed)) return;
    queue.pop_front();
    if (!queue.empty()) Write(queue.front());
}

void ConnectionSession::Drop() {
    hasEnded = true;
    socket.Close();
}

void ConnectionSession::End(ConnectionEnd end) {
    if (hasEnded) return;
    Drop();
    link->ReportEnd(std::move(end));
}

bool ConnectionSession::EndedBy(SocketError error, ConnectionEnding ending) {
    if (error) End({ending, 0, error.message()});
    return hasEnded;
}

}  // namespace Kiln
