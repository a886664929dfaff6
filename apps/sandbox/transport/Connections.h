#pragma once

#include "platform/net/io/Socket.h"
#include "sandbox/Faults.h"
#include "sandbox/Service.h"

namespace KilnSandbox {

/// How a connection is to deal with a request.
struct Reply {
    Response response;
    /// `Stall` and `Drop` cut the response short, after `fault.value` body bytes or, without one, before it begins.
    Fault fault;
    /// When set, the connection becomes a WebSocket in place of the response.
    Context::PeerHandler upgrade;
};

/// Decides on a request, at once or later. The request's `path` still holds the whole target, as it arrived.
class Dispatcher {
public:
    virtual void Dispatch(Request request, bool wantsWebSocket, std::function<void(Reply)> done) = 0;
    /// Runs `action` once, when `seconds` have passed on the shared clock.
    virtual void Later(double seconds, std::function<void()> action) = 0;

protected:
    ~Dispatcher() = default;
};

/// Speaks HTTP on an accepted socket until either side ends it; over TLS unless `tls` is null.
void ServeHttp(std::unique_ptr<Kiln::Socket> socket, const Kiln::TlsContext& tls, Dispatcher& dispatcher);

void ServeTcp(std::unique_ptr<Kiln::Socket> socket, const Context::PeerHandler& handler);

}  // namespace KilnSandbox
