#pragma once

// Slow to compile, and the only header that shows Asio and Beast: for the WebSocket client's and the sandbox's
// transport sources alone.
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/role.hpp>

#include "platform/net/io/IoLoop.h"
#include "platform/net/io/Socket.h"

namespace Kiln {

/// Presents a `Socket` as the stream that Beast expects, so that its templates are built once for plain and secured
/// connections together. The names are Beast's.
class BeastStream {
public:
    using executor_type = boost::asio::io_context::executor_type;

    explicit BeastStream(Socket& socket) : socket(socket) {}

    executor_type get_executor() { return socket.GetLoop().GetContext().get_executor(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler handler) {
        std::span<char> first;
        for (const boost::asio::mutable_buffer buffer : boost::beast::buffers_range_ref(buffers)) {
            if (first.empty()) first = {static_cast<char*>(buffer.data()), buffer.size()};
        }
        socket.ReadSome(first, Copyable(std::move(handler)));
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler handler) {
        outgoing = boost::beast::buffers_to_string(buffers);
        socket.Write(outgoing, Copyable(std::move(handler)));
    }

    friend void beast_close_socket(BeastStream& stream) { stream.socket.Close(); }

    template <class Handler>
    friend void async_teardown(boost::beast::role_type, BeastStream& stream, Handler&& handler) {
        stream.socket.Close();
        boost::asio::post(stream.get_executor(),
                          boost::beast::bind_front_handler(std::forward<Handler>(handler), SocketError()));
    }

private:
    template <class Handler>
    static Socket::Transferred Copyable(Handler handler) {
        return [shared = std::make_shared<Handler>(std::move(handler))](SocketError error, std::size_t count) {
            (*shared)(error, count);
        };
    }

    Socket& socket;
    std::string outgoing;
};

}  // namespace Kiln
