#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/Framework.h"
#include "gateway/transport/NetState.h"
#include "platform/base/Delegate.h"

namespace KavriFramework {

/// One attempt to connect, and its connection. The sockets below report on the main thread, so all of this lives there.
/// A callback never runs inside `Connect`, and may disconnect and drop the channel.
class IChannel : public Owner, public std::enable_shared_from_this<IChannel> {
public:
    NetState State() const { return state; }

    /// For diagnostics: the address in use, once it has been resolved.
    const std::optional<std::string>& FinalAddress() const { return finalAddress; }

    /// Only from `CLOSED`. Times are in milliseconds. Certificates are always validated: `isVerifyWebCertificate` is
    /// the caller's wish, which a secure channel keeps but cannot follow when it is false.
    virtual void Connect(int timeoutMill, int keepAlive, bool isVerifyWebCertificate) = 0;

    /// False when the payload was not taken.
    virtual bool SendData(std::string bytes) = 0;

    /// Closes from this side, which is never reported.
    virtual void Disconnect() = 0;

    Delegate<void(IChannel&)> OnOpen;
    Delegate<void(IChannel&, const std::string& reason)> OnClose;
    Delegate<void(IChannel&, const std::string& payload)> OnReciveData;

protected:
    void ReportOpen();
    void ReportData(const std::string& payload);
    void ReportClose(NetState finalState, const std::string& reason);

    NetState state = NetState::CLOSED;
    std::optional<std::string> finalAddress;
};

/// The last address of each family among those that a look-up gave; empty when there is none.
struct ResolvedHost {
    explicit ResolvedHost(const std::vector<std::string>& addresses);

    std::string ipv4;
    std::string ipv6;
};

}  // namespace KavriFramework
