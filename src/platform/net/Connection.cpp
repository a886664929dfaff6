#include "platform/net/Connection.h"

#include "platform/net/ConnectionSession.h"

namespace Kiln {

Connection::Connection(ConnectionEvents events, Seconds connectTimeout)
    : link(std::make_shared<Link>(std::move(events))) {
    if (connectTimeout > 0) link->SetDeadline(connectTimeout, {ConnectionEnding::TimedOut, 0, "Connection timeout"});
}

Connection::~Connection() {
    Abort();
}

bool Connection::IsOpen() const {
    return link->GetStage() == Link::Stage::Open;
}

bool Connection::Send(std::string bytes) {
    return Queue({.bytes = std::move(bytes)});
}

bool Connection::Queue(Outgoing outgoing) {
    if (!IsOpen()) return false;
    link->WithSession(
        [outgoing = std::move(outgoing)](ConnectionSession& session) mutable { session.Queue(std::move(outgoing)); });
    return true;
}

void Connection::Abort() {
    link->Drop();
}

}  // namespace Kiln
