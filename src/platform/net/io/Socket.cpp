/*
 * Carries TCP connections, plain or under TLS, on an IoLoop's context. A client connects and may
 * then secure the connection; once a TLS stream is set, reads and writes go through it instead of
 * the plain socket. A connection's descriptor is made known to the loop when it opens and is
 * handed back to the loop for closing, which lets stepped mode wait for bytes under way. The
 * listener wraps what it accepts in the same type.
 */
#include "platform/net/io/Socket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>
#include <optional>

#include "platform/net/io/IoLoop.h"

namespace Kiln {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

bool IsAddressLiteral(const std::string& host) {
    SocketError error;
    asio::ip::make_address(host, error);
    return !error;
}

std::vector<std::string> AddressesOf(const tcp::resolver::results_type& results) {
    std::vector<std::string> addresses;
    for (const auto& result : results) addresses.push_back(result.endpoint().address().to_string());
    return addresses;
}

}  // namespace

TlsContext MakeClientTlsContext(const std::filesystem::path& extraCaFile) {
    TlsContext tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!tls) throw std::bad_alloc();
    SSL_CTX_set_min_proto_version(tls.get(), TLS1_2_VERSION);
    // Without this, OpenSSL would complete a client handshake whatever certificate the server
    // shows.
    SSL_CTX_set_verify(tls.get(), SSL_VERIFY_PEER, nullptr);
    if (extraCaFile.empty()) {
        SSL_CTX_set_default_verify_paths(tls.get());
    } else {
        // The hashed folder is read on demand, where the bundle of all roots would be parsed up front.
        SSL_CTX_set_default_verify_dir(tls.get());
        SSL_CTX_load_verify_file(tls.get(), extraCaFile.c_str());
    }
    return tls;
}

struct Socket::State {
    explicit State(IoLoop& loop) : loop(loop), plain(loop.GetContext()) {}

    void OnOpened() {
        SocketError ignored;
        plain.set_option(tcp::no_delay(true), ignored);
        loop.TrackSocket(plain.native_handle());
    }

    // Posts the error rather than calling `done` here, because callers rely on no completion
    // running inside the call that asked for it.
    void Fail(Done done, SocketError error) {
        loop.Post([done = std::move(done), error] { done(error); });
    }

    IoLoop& loop;
    tcp::socket plain;
    // Refers to `plain`, so it is declared after it and destroyed before it.
    std::optional<asio::ssl::stream<tcp::socket&>> secure;
};

Socket::Socket(IoLoop& loop) : state(std::make_unique<State>(loop)) {}

Socket::~Socket() {
    Close();
}

void Socket::Connect(const std::string& address, int port, Done done) {
    Close();
    SocketError error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), static_cast<std::uint16_t>(port));
    // `async_connect` could open the socket itself, but the option and the watch need a descriptor
    // before the first packet leaves.
    if (!error) state->plain.open(endpoint.protocol(), error);
    if (error) return state->Fail(std::move(done), error);
    state->OnOpened();
    state->plain.async_connect(endpoint, std::move(done));
}

void Socket::SecureAsClient(const TlsContext& tls, const std::string& host, Done done) {
    SSL* ssl = state->secure.emplace(state->plain, SSL_new(tls.get())).native_handle();
    const bool isHostSet =
        IsAddressLiteral(host)
            ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1
            : SSL_set1_host(ssl, host.c_str()) == 1 && SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
    if (!isHostSet) return state->Fail(std::move(done), asio::error::invalid_argument);
    state->secure->async_handshake(asio::ssl::stream_base::client, std::move(done));
}

void Socket::SecureAsServer(const TlsContext& tls, Done done) {
    state->secure.emplace(state->plain, SSL_new(tls.get()))
        .async_handshake(asio::ssl::stream_base::server, std::move(done));
}

void Socket::ReadSome(std::span<char> buffer, Transferred done) {
    const asio::mutable_buffer target(buffer.data(), buffer.size());
    if (state->secure) {
        state->secure->async_read_some(target, std::move(done));
    } else {
        state->plain.async_read_some(target, std::move(done));
    }
}

void Socket::Write(std::string_view bytes, Transferred done) {
    const asio::const_buffer source(bytes.data(), bytes.size());
    if (state->secure) {
        asio::async_write(*state->secure, source, std::move(done));
    } else {
        asio::async_write(state->plain, source, std::move(done));
    }
}

void Socket::Close() {
    // `release` cancels what is pending and gives up the descriptor, so that asio does not close
    // it as well. Afterwards the socket is no longer open, which makes a repeated call, such as
    // the destructor's, harmless.
    if (state->plain.is_open()) state->loop.CloseSocket(state->plain.release());
}

bool Socket::IsEndOfStream(SocketError error) {
    // A TLS peer that drops the connection without a closing alert shows up as a truncated stream,
    // not as eof.
    return error == asio::error::eof || error == asio::ssl::error::stream_truncated;
}

IoLoop& Socket::GetLoop() const {
    return state->loop;
}

struct Listener::State {
    IoLoop& loop;
    tcp::acceptor acceptor;
    Handler handler;
};

Listener::Listener(IoLoop& loop, int port, Handler handler) {
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port));
    try {
        state = std::make_unique<State>(loop, tcp::acceptor(loop.GetContext(), endpoint), std::move(handler));
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen on port " + std::to_string(port) + ": " + error.code().message());
    }
    AcceptNext();
}

Listener::~Listener() = default;

int Listener::Port() const {
    // Asks the acceptor instead of keeping the number passed in, so that a request for port 0
    // yields the port really bound.
    return state->acceptor.local_endpoint().port();
}

void Listener::AcceptNext() {
    state->acceptor.async_accept([this](SocketError error, tcp::socket accepted) {
        // A cancelled accept means that the acceptor is going away, so this returns before it
        // touches `state` or asks again. After any other error the next accept is already queued,
        // and one failed connection does not end the listening.
        if (error == asio::error::operation_aborted) return;
        AcceptNext();
        if (error) return;
        auto socket = std::make_unique<Socket>(state->loop);
        socket->state->plain = std::move(accepted);
        socket->state->OnOpened();
        state->handler(std::move(socket));
    });
}

std::vector<std::string> LookUpHost(const std::string& host) {
    if (IsAddressLiteral(host)) return {host};
    if (host.empty()) return {};
    asio::io_context context;
    SocketError ignored;
    // An error leaves the results empty, which is how a failed look-up comes to return no
    // addresses.
    return AddressesOf(tcp::resolver(context).resolve(host, "", ignored));
}

void LookUpHost(IoLoop& loop, const std::string& host, std::function<void(std::vector<std::string>)> done) {
    // Asio resolves names on a background thread, whose work `Poll` would not count. A stepped
    // loop therefore blocks inside a posted step, and the virtual clock cannot run ahead of the
    // answer. Literals and empty names need no resolver, but are posted too, so that `done` runs
    // later in every case.
    if (loop.IsStepped() || host.empty() || IsAddressLiteral(host)) {
        return loop.Post([host, done = std::move(done)] { done(LookUpHost(host)); });
    }
    // The handler holds the resolver, whose destruction would cancel the look-up.
    auto resolver = std::make_shared<tcp::resolver>(loop.GetContext());
    resolver->async_resolve(
        host, "", [resolver, done = std::move(done)](SocketError, const tcp::resolver::results_type& results) {
            done(AddressesOf(results));
        });
}

}  // namespace Kiln
