#pragma once

#include <boost/system/error_code.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct ssl_ctx_st;

namespace Kiln {

class IoLoop;

using TlsContext = std::shared_ptr<ssl_ctx_st>;
using SocketError = boost::system::error_code;

/// Trusts the system's roots and, unless the path is empty, those in `extraCaFile`.
TlsContext MakeClientTlsContext(const std::filesystem::path& extraCaFile);

/// One TCP connection, plain or secured. Loop's thread only. A completion never runs inside the call that asked for it;
/// it has to keep the socket and the buffer alive. At most one read and one write may be pending.
class Socket {
public:
    using Done = std::function<void(SocketError)>;
    using Transferred = std::function<void(SocketError, std::size_t)>;

    explicit Socket(IoLoop& loop);
    ~Socket();

    /// `address` is an IPv4 or IPv6 literal. May be called again after a failure.
    void Connect(const std::string& address, int port, Done done);
    /// Fails unless the server's certificate is trusted and made out to `host`.
    void SecureAsClient(const TlsContext& tls, const std::string& host, Done done);
    void SecureAsServer(const TlsContext& tls, Done done);

    void ReadSome(std::span<char> buffer, Transferred done);
    /// Completes when all of `bytes` is written.
    void Write(std::string_view bytes, Transferred done);
    /// Pending operations fail.
    void Close();

    /// Whether the error only says that the peer has ended the stream.
    static bool IsEndOfStream(SocketError error);

    IoLoop& GetLoop() const;

private:
    friend class Listener;
    struct State;
    std::unique_ptr<State> state;
};

/// Accepts connections on 127.0.0.1. Destroy it only after its loop has stopped.
class Listener {
public:
    using Handler = std::function<void(std::unique_ptr<Socket>)>;

    /// Port 0 takes a free one. Throws `std::runtime_error` when the port cannot be had.
    Listener(IoLoop& loop, int port, Handler handler);
    ~Listener();

    int Port() const;

private:
    void AcceptNext();

    struct State;
    std::unique_ptr<State> state;
};

/// The addresses of a host name or literal, in the resolver's order; none when the look-up fails. Blocks.
std::vector<std::string> LookUpHost(const std::string& host);
/// The same on the loop's thread, which in threaded mode does not block for it.
void LookUpHost(IoLoop& loop, const std::string& host, std::function<void(std::vector<std::string>)> done);

}  // namespace Kiln
