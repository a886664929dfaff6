#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>

#include <fmt/format.h>

namespace Kiln::Testing {

/// A loopback HTTP server that answers every request with a chunked body that never ends, for as long as the client
/// reads it. It serves one connection at a time, on a thread of its own.
class EndlessBodyServer {
public:
    EndlessBodyServer() {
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

    /// Body bytes written so far, over every connection.
    std::uint64_t SentBytes() const { return sent; }

private:
    static constexpr std::size_t kChunkBytes = 64 << 10;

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

    void Stream(int connection) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
        if (!SendAll(connection, head)) return;
        const std::string chunk = fmt::format("{:x}\r\n{}\r\n", kChunkBytes, std::string(kChunkBytes, '{'));
        while (!isStopping && SendAll(connection, chunk)) sent += kChunkBytes;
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

    int listener = -1;
    int port = 0;
    std::atomic<bool> isStopping = false;
    std::atomic<std::uint64_t> sent = 0;
    std::thread thread;
};

}  // namespace Kiln::Testing
