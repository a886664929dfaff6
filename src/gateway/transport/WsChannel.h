#pragma once

#include "gateway/transport/IChannel.h"
#include "platform/net/WebSocket.h"

namespace KavriFramework {

/// One binary WebSocket message for each payload. The socket's own pings keep it alive.
class WsChannel final : public IChannel {
public:
    WsChannel(std::string id, std::string address, std::vector<std::string> subprotocols)
        : ID(std::move(id)), Address(std::move(address)), SubProtocols(std::move(subprotocols)) {}

    /// Blocks for one look-up of the host, which gives `FinalAddress`.
    void Connect(int timeoutMill, int keepAlive, bool isVerifyWebCertificate) override;
    bool SendData(std::string bytes) override;
    void Disconnect() override;

    const std::string ID;
    const std::string Address;
    const std::vector<std::string> SubProtocols;
    /// The flag of the connect, kept as it came. The server's certificate is validated whatever it says: validation
    /// cannot be switched off.
    bool IsVerifyWebCertificate = true;

private:
    void OnSocketEnd(const ConnectionEnd& end);

    std::unique_ptr<WebSocket> socket;
};

}  // namespace KavriFramework
