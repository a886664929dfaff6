#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

namespace Kiln::Testing {

/// A loopback HTTP server that answers every request with a body that never ends, for as long as the client reads it,
/// and counts what it sends; or else with a short body and trailers. It serves one connection at a time, on a thread of
/// its own.
class EndlessBodyServer {
public:
    enum class Framing {
        Chunked,     ///< In chunks, and the connection kept open.
        Announced,   ///< With a Content-Length of a terabyte.
        UntilClose,  ///< Without a length, to be read until the connection closes.
    };

    struct Reply {
        Framing framing = Framing::Chunked;
        /// When set, the reply is a redirect there, whose body is the endless one.
        std::string location;
        /// When set, the body is a short chunked one, which these trailer lines, each with its line end, follow.
        std::optional<std::string> trailers;
    };

    EndlessBodyServer() : EndlessBodyServer(Reply{}) {}

    explicit EndlessBodyServer(Reply given) : reply(std::move(given)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 4);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }

    ~EndlessBodyServer() {
        isStopping = true;
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }

    EndlessBodyServer(const EndlessBodyServer&) = delete;
    EndlessBodyServer& operator=(const EndlessBodyServer&) = delete;

    std::string Url(const std::string& path = "/endless") const {
        return fmt::format("http://127.0.0.1:{}{}", port, path);
    }

    /// Body bytes handed to the kernel so far, over every connection: what the client has read and, since the kernel
    /// holds a few megabytes on their way, a little more.
    std::uint64_t SentBytes() const { return sent; }

private:
    static constexpr std::size_t kChunkBytes = 64 << 10;
    static constexpr std::uint64_t kAnnouncedBytes = 1ULL << 40;
    static constexpr std::string_view kShortBody = "short";

    void Serve() {
        while (!isStopping) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) return;
            // A send that cannot go on for a second lets the thread see that it is to stop.
            const timeval patience{.tv_sec = 1, .tv_usec = 0};
            setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            if (ReadHead(connection)) Stream(connection);
            close(connection);
        }
    }

    static bool ReadHead(int connection) {
        std::string head;
        char byte = 0;
        while (!head.ends_with("\r\n\r\n")) {
            if (recv(connection, &byte, 1, 0) != 1) return false;
            head += byte;
        }
        return true;
    }

    std::string Head() const {
        std::string head = reply.location.empty()
                               ? "HTTP/1.1 200 OK\r\n"
                               : fmt::format("HTTP/1.1 302 Found\r\nLocation: {}\r\n", reply.location);
        head += "Content-Type: text/plain\r\n";
        switch (reply.trailers ? Framing::Chunked : reply.framing) {
            case Framing::Chunked: head += "Transfer-Encoding: chunked\r\n"; break;
            case Framing::Announced: head += fmt::format("Content-Length: {}\r\n", kAnnouncedBytes); break;
            case Framing::UntilClose: head += "Connection: close\r\n"; break;
        }
        return head + "\r\n";
    }

    void Stream(int connection) {
        if (!SendAll(connection, Head())) return;
        if (reply.trailers) {
            SendAll(connection,
                    fmt::format("{:x}\r\n{}\r\n0\r\n{}\r\n", kShortBody.size(), kShortBody, *reply.trailers));
            return;
        }
        const std::string bytes(kChunkBytes, '{');
        const std::string piece =
            reply.framing == Framing::Chunked ? fmt::format("{:x}\r\n{}\r\n", kChunkBytes, bytes) : bytes;
        while (!isStopping && SendAll(connection, piece)) sent += kChunkBytes;
    }

    bool SendAll(int connection, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (written < 0 && errno == EAGAIN && !isStopping) continue;
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    const Reply reply;
    int listener = -1;
    int port = 0;
    std::atomic<bool> isStopping = false;
    std::atomic<std::uint64_t> sent = 0;
    std::thread thread;
};

}  // namespace Kiln::Testing
