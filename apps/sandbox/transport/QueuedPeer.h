#pragma once

#include <deque>
#include <memory>

#include "platform/net/io/Socket.h"
#include "sandbox/Service.h"

namespace KilnSandbox {

/// What WebSocket and TCP peers have in common: the queue of writes and the way they end.
class QueuedPeer : public Peer, public std::enable_shared_from_this<QueuedPeer> {
public:
    explicit QueuedPeer(std::unique_ptr<Kiln::Socket> socket) : socket(std::move(socket)) {}

    void Send(std::string bytes) override { Queue({.bytes = std::move(bytes)}); }
    void SendText(std::string text) override { Queue({.bytes = std::move(text), .isText = true}); }
    void Close(int code, std::string reason) override { Queue({.bytes = std::move(reason), .closeCode = code}); }
    void Drop() override;

protected:
    struct Outgoing {
        std::string bytes;
        bool isText = false;
        std::optional<int> closeCode;
    };

    /// Both keep the peer alive through `Hold` and report back through `OnRead` and `OnWritten`.
    virtual void Read() = 0;
    virtual void Write(const Outgoing& outgoing) = 0;

    /// Introduces the peer to its service and starts reading.
    void Open(const Context::PeerHandler& handler);
    std::shared_ptr<void> Hold();
    void OnRead(const std::string& bytes, bool isText);
    void OnWritten(Kiln::SocketError error);
    void End(int closeCode);
    /// Calls into a service; its failure costs the connection and nothing more.
    void Guarded(const std::function<void()>& call);

    const std::unique_ptr<Kiln::Socket> socket;

private:
    void Queue(Outgoing outgoing);
    void ForgetHandlers();

    std::deque<Outgoing> queue;
    std::weak_ptr<void> hold;
    bool isClosing = false;
};

}  // namespace KilnSandbox
