#pragma once

#include <chrono>
#include <vector>

namespace Kiln {

/// Tells whether anything sent on a set of TCP sockets is still on its way. On a loaded machine the kernel may deliver
/// loopback packets well after `send` has returned, so "no socket is readable" does not prove that all is quiet. An
/// acknowledgement does, and both ends send theirs without the usual delay.
class InFlightWatch {
public:
    InFlightWatch() = default;
    InFlightWatch(const InFlightWatch&) = delete;
    InFlightWatch& operator=(const InFlightWatch&) = delete;
    ~InFlightWatch();

    void Track(int socket);
    /// Ends the connection now, and closes the socket once the peer has seen that.
    void Close(int socket);

    /// Call after every round of socket work; `ran` tells whether there was any. True while the round must be repeated.
    bool IsBusy(bool ran);

private:
    std::vector<int> open;
    std::vector<int> closing;
    bool isWaiting = false;
    std::chrono::steady_clock::time_point giveUpAt;
};

}  // namespace Kiln
