/*
 * Runs one io_context, either on a thread of its own or in steps by the caller's polling. The work
 * guard keeps `run` from returning while a threaded loop is idle. In stepped mode sockets are also
 * reported to the in-flight watch, whose verdict `Poll` returns.
 */
#include "platform/net/io/IoLoop.h"

#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <thread>

#include "platform/net/io/InFlightWatch.h"

namespace Kiln {

namespace asio = boost::asio;

struct IoLoop::State {
    explicit State(Mode mode) : isStepped(mode == Mode::Stepped) {}

    const bool isStepped;
    InFlightWatch watch;
    std::unique_ptr<asio::io_context> context = std::make_unique<asio::io_context>(1);
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{context->get_executor()};
    std::thread thread;
};

IoLoop::IoLoop(Mode mode) : state(std::make_unique<State>(mode)) {}

IoLoop::~IoLoop() {
    Stop();
    // Pending handlers own sockets, which call `CloseSocket` as they go: the rest of the state must outlast them.
    state->keepRunning.reset();
    state->context.reset();
}

bool IoLoop::IsStepped() const {
    return state->isStepped;
}

void IoLoop::Start() {
    if (!IsStepped()) state->thread = std::thread([this] { state->context->run(); });
}

void IoLoop::Stop() {
    // A handler that is running still finishes, and the join waits for it, so this must not be
    // called on the loop's own thread. A second call does nothing more.
    state->context->stop();
    if (state->thread.joinable()) state->thread.join();
}

void IoLoop::Post(std::function<void()> work) {
    asio::post(*state->context, std::move(work));
}

bool IoLoop::Poll() {
    // The watch is asked even when no handler ran, since it may still wait for bytes sent in an
    // earlier round.
    return IsStepped() && state->watch.IsBusy(state->context->poll() > 0);
}

void IoLoop::TrackSocket(int socket) {
    if (IsStepped()) state->watch.Track(socket);
}

void IoLoop::CloseSocket(int socket) {
    if (IsStepped()) {
        state->watch.Close(socket);
    } else {
        close(socket);
    }
}

asio::io_context& IoLoop::GetContext() {
    return *state->context;
}

}  // namespace Kiln
