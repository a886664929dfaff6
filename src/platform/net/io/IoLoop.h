#pragma once

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace Kiln {

/// Where socket work runs: on one thread of its own, or step by step inside `Poll`. Nothing in this folder touches the
/// module's process-wide state, so the sandbox and the desktop host can have loops of their own.
class IoLoop {
public:
    enum class Mode { Threaded, Stepped };

    /// Nothing runs before `Start` (threaded) or `Poll` (stepped).
    explicit IoLoop(Mode mode);
    /// Stops, then drops all pending work without running it.
    ~IoLoop();

    bool IsStepped() const;
    void Start();
    /// Joins the thread. From then on the caller may touch what belongs to the loop.
    void Stop();

    /// From any thread. An exception must not leave `work`.
    void Post(std::function<void()> work);

    /// Stepped mode: runs what is ready. True when something ran or when bytes sent from this loop have not yet been
    /// seen to arrive; a virtual clock must stand still meanwhile. Costs one system call when idle.
    bool Poll();

    /// Has `Poll` watch a TCP socket, until it is closed with `CloseSocket`. Loop's thread only.
    void TrackSocket(int socket);
    void CloseSocket(int socket);

    boost::asio::io_context& GetContext();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Kiln
