#include "sandbox/transport/QueuedPeer.h"

#include <fmt/core.h>

#include <array>

#include "sandbox/transport/Connections.h"

namespace KilnSandbox {
namespace {

class TcpPeer : public QueuedPeer {
public:
    using QueuedPeer::Open;
    using QueuedPeer::QueuedPeer;

private:
    void Read() override {
        socket->ReadSome(buffer, [this, hold = Hold()](Kiln::SocketError error, std::size_t count) {
            if (error) return End(0);
            OnRead(std::string(buffer.data(), count), false);
        });
    }

    void Write(const Outgoing& outgoing) override {
        if (outgoing.closeCode) return Drop();
        socket->Write(outgoing.bytes,
                      [this, hold = Hold()](Kiln::SocketError error, std::size_t) { OnWritten(error); });
    }

    std::array<char, 64 << 10> buffer{};
};

}  // namespace

void ServeTcp(std::unique_ptr<Kiln::Socket> socket, const Context::PeerHandler& handler) {
    std::make_shared<TcpPeer>(std::move(socket))->Open(handler);
}

void QueuedPeer::Open(const Context::PeerHandler& handler) {
    const auto opening = Hold();
    Guarded([&] { handler(shared_from_this()); });
    Read();
}

// When the last pending operation goes, even unrun at shutdown, so do the handlers, which may own the peer.
std::shared_ptr<void> QueuedPeer::Hold() {
    std::shared_ptr<void> held = hold.lock();
    if (!held) {
        held = std::shared_ptr<void>(
            this, [self = shared_from_this()](void*) mutable { std::exchange(self, nullptr)->ForgetHandlers(); });
        hold = held;
    }
    return held;
}

void QueuedPeer::ForgetHandlers() {
    onMessage = nullptr;
    onPing = nullptr;
    onClose = nullptr;
}

void QueuedPeer::Drop() {
    isClosing = true;
    socket->Close();
}

void QueuedPeer::Queue(Outgoing outgoing) {
    if (isClosing) return;
    isClosing = outgoing.closeCode.has_value();
    queue.push_back(std::move(outgoing));
    if (queue.size() == 1) Write(queue.front());
}

void QueuedPeer::OnWritten(Kiln::SocketError error) {
    if (error) return Drop();
    queue.pop_front();
    if (!queue.empty()) Write(queue.front());
}

void QueuedPeer::OnRead(const std::string& bytes, bool isText) {
    if (const auto handler = onMessage; handler && !isClosing) Guarded([&] { handler(bytes, isText); });
    Read();
}

void QueuedPeer::End(int closeCode) {
    Drop();
    if (const auto handler = std::exchange(onClose, nullptr)) Guarded([&] { handler(closeCode); });
}

void QueuedPeer::Guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        fmt::print(stderr, "sandbox: dropping a connection: {}\n", error.what());
        Drop();
    }
}

}  // namespace KilnSandbox
