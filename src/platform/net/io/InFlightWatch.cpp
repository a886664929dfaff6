#include "platform/net/io/InFlightWatch.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace Kiln {
namespace {

/// Real time. A peer that has stopped reading, or is out of reach, must not hold the virtual clock for ever.
constexpr std::chrono::seconds kPatience{1};

bool HasBytesInFlight(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state == TCP_CLOSE) return false;
    int unacknowledged = 0;
    return info.tcpi_state == TCP_SYN_SENT || (ioctl(socket, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0);
}

void AcknowledgeNow(int socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

}  // namespace

InFlightWatch::~InFlightWatch() {
    std::ranges::for_each(closing, close);
}

void InFlightWatch::Track(int socket) {
    open.push_back(socket);
}

void InFlightWatch::Close(int socket) {
    std::erase(open, socket);
    if (shutdown(socket, SHUT_RDWR) == 0) {
        closing.push_back(socket);
    } else {
        close(socket);
    }
}

bool InFlightWatch::IsBusy(bool ran) {
    if (!ran && !isWaiting) return false;

    const auto now = std::chrono::steady_clock::now();
    if (ran) giveUpAt = now + kPatience;
    const auto isPending = [&](int socket) { return now < giveUpAt && HasBytesInFlight(socket); };

    std::ranges::for_each(open, AcknowledgeNow);
    std::ranges::for_each(closing, AcknowledgeNow);
    std::erase_if(closing, [&](int socket) {
        if (isPending(socket)) return false;
        close(socket);
        return true;
    });
    isWaiting = !closing.empty() || std::ranges::any_of(open, isPending);
    if (isWaiting && !ran) std::this_thread::yield();

    // Also when the last bytes have only just arrived: their receiver has not had its turn since.
    return true;
}

}  // namespace Kiln
