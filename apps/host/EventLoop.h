#pragma once

#include "kiln/kiln.h"

union SDL_Event;
struct SDL_WindowEvent;

namespace KilnHost {

class Host;

/// Passes the window's input to the module and runs its frames, drawing what has changed.
class EventLoop {
public:
    explicit EventLoop(Host& host) : host(host) {}

    /// Until the window is closed.
    void Run();

    /// For this many seconds on the host's clock, or until the window is closed. On the virtual clock it takes the
    /// events that are queued between frames, as a busy window would, and moves the clock on to each next frame.
    void RunFor(double seconds);

    bool IsClosed() const { return closed; }

private:
    void Step();
    bool NextEvent(SDL_Event& event, double due) const;
    int MillisecondsUntil(double time) const;
    /// True when it has pressed or released the module's pointer.
    bool Handle(const SDL_Event& event);
    static bool IsPointerEvent(const SDL_Event& event);
    /// While a dialog is open, the module's pointer is let go.
    void CancelPressUnderDialog();
    void HandleWindow(const SDL_WindowEvent& event);
    void HandleInput(const SDL_Event& event);
    void Point(kiln_pointer_phase phase, int x, int y);

    Host& host;
    bool closed = false;
    bool exposed = true;
    bool pressed = false;
    int pointerX = 0, pointerY = 0;  ///< Where the module's pointer last was.
};

/// Until the window is closed.
void RunEventLoop(Host& host);

}  // namespace KilnHost
