#pragma once

#include <cstdint>
#include <vector>

#include "gateway/transport/IChannel.h"
#include "platform/base/Event.h"

namespace KavriFramework {

/// One logical connection to the gateway, over a fresh channel for each connect. It never reconnects by itself.
/// Main thread only. Hold it by `shared_ptr`; a listener may let go of it.
class NetClient : public Owner, public std::enable_shared_from_this<NetClient> {
public:
    /// Compared by identity: another list, even an equal one, counts as a change of address.
    using SubProtocolList = std::shared_ptr<const std::vector<std::string>>;

    NetClient(std::string name, int keepAlive);

    /// "ws://" and "wss://" take the whole URL; "tcp://" takes a host, with `port` beside it. A change disconnects.
    void SetAddress(const std::string& addr, std::uint16_t port = 0, SubProtocolList args = nullptr);

    /// The outcome comes later, as `OnConnect` or `OnClose`. False while a connect to this address is under way.
    /// Throws for an address of no supported scheme. The flag goes to the channel; certificates are validated whatever
    /// it says.
    bool Connect(int timeoutMill, bool isVerifyWebCertificate = true);

    /// Raises no `OnClose`.
    void Disconnect();
    bool SendData(std::string data);

    /// The channel's, or without one the state of the last reported close.
    NetState State() const { return channel ? channel->State() : state; }
    bool IsConnected() const { return State() == NetState::CONNECTED; }
    std::string FinalAddr() const;
    std::string GetIdentify();

    KavriFramework::NetType NetType = KavriFramework::NetType::TCP;
    std::string Name;
    std::string Address;
    SubProtocolList SubProtocols;
    std::uint16_t Port = 0;
    std::string Error;  ///< The reason of the last reported close.
    int KeepAliveMillSec;

    Event<void(NetClient&)> OnConnect;
    Event<void(NetClient&)> OnClose;
    Event<void(NetClient&, const std::string&)> OnMessage;

protected:
    virtual std::shared_ptr<IChannel> GetChannel(KavriFramework::NetType type);

    /// Each runs just before the event of its name; `OnDisconnect`, whenever a channel has been dropped.
    virtual void OnConnectEvent() {}
    virtual void OnCloseEvent() {}
    virtual void OnReciveDataEvent(const std::string& /*data*/) {}
    virtual void OnDisconnect() {}

private:
    void RelayOpen(IChannel& source);
    void RelayData(IChannel& source, const std::string& data);
    void RelayClose(IChannel& source, const std::string& reason);

    std::shared_ptr<IChannel> channel;
    NetState state = NetState::CLOSED;
    int counter = 0;
    bool addrDirty = false;
};

}  // namespace KavriFramework
