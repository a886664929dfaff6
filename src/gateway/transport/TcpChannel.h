#pragma once

#include "gateway/transport/IChannel.h"
#include "gateway/transport/Transporter.h"
#include "platform/net/TcpSocket.h"

namespace KavriFramework {

/// Length-prefixed frames over TCP, by IPv6 where both ends can. Its id begins every close reason.
class TcpChannel final : public IChannel {
public:
    TcpChannel(std::string id, std::string addr, std::uint16_t port)
        : ID(std::move(id)), Address(std::move(addr)), Port(port) {}

    void Connect(int timeoutMill, int keepAlive, bool isVerifyWebCertificate) override;
    /// A payload that cannot start out, as one longer than a frame may be, closes the channel with the reason.
    bool SendData(std::string bytes) override;
    void Disconnect() override;

    const std::string ID;
    const std::string Address;
    const std::uint16_t Port;

private:
    void ConnectTo(const ResolvedHost& host, int timeoutMill);
    void Receive(const std::string& bytes, bool isText);
    void OnSocketEnd(const ConnectionEnd& end);
    void Fail(NetState finalState, const std::string& error);

    std::unique_ptr<TcpSocket> socket;
    Transporter transporter;
};

}  // namespace KavriFramework
