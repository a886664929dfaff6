/*
 * Passes a socket's events on to the channel's delegates, holding a shared pointer to itself
 * meanwhile because a listener may drop the last other one.
 */
#include "gateway/transport/IChannel.h"

#include "platform/base/Strings.h"

namespace KavriFramework {

void IChannel::ReportOpen() {
    const auto self = shared_from_this();
    // Set before the delegate runs, so a listener can already send from inside `OnOpen`.
    state = NetState::CONNECTED;
    OnOpen(*this);
}

void IChannel::ReportData(const std::string& payload) {
    const auto self = shared_from_this();
    if (state == NetState::CONNECTED) OnReciveData(*this, payload);
}

void IChannel::ReportClose(NetState finalState, const std::string& reason) {
    const auto self = shared_from_this();
    state = finalState;
    OnClose(*this, reason);
}

ResolvedHost::ResolvedHost(const std::vector<std::string>& addresses) {
    // A colon marks an address as IPv6, since IPv4 notation has none.
    for (const std::string& address : addresses) (Strings::Contains(address, ":") ? ipv6 : ipv4) = address;
}

}  // namespace KavriFramework
