#include "host/EventLoop.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "host/Host.h"
#include "host/app/App.h"

namespace KilnHost {
namespace {

/// Input brings the next frame forward to this, so that the host's own screens stay lively over an idle module.
constexpr double kLivelyPeriod = 1.0 / 60;

int KeyCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return KILN_KEY_LEFT;
        case SDLK_RIGHT: return KILN_KEY_RIGHT;
        case SDLK_UP: return KILN_KEY_UP;
        case SDLK_DOWN: return KILN_KEY_DOWN;
        case SDLK_F1: return KILN_KEY_F1;
        default: return key <= KILN_KEY_DELETE ? key : 0;
    }
}

}  // namespace

void EventLoop::Run() {
    while (!closed) Step();
}

void EventLoop::RunFor(double seconds) {
    for (const double end = host.Now() + seconds; !closed && host.Now() < end;) Step();
}

void EventLoop::Step() {
    const double began = host.Now();
    host.Frame(std::exchange(exposed, false) ? KILN_DRAW_ALWAYS : KILN_DRAW_WHEN_CHANGED);
    // A dialog that the module's frame has opened takes a press that is held.
    CancelPressUnderDialog();
    double due = host.Now() + host.TimeToNextFrame();
    if (host.GetApp().NeedsRedraw()) due = std::min(due, began + kLivelyPeriod);
    // As on a phone, each press and each release reaches the module in a frame of its own: one that came in the same
    // frame as the other would be lost. What follows such an event waits for the next frame.
    SDL_Event event;
    while (!closed && NextEvent(event, due)) {
        const bool hasChangedPress = Handle(event);
        due = std::min(due, began + kLivelyPeriod);
        if (hasChangedPress) break;
    }
    if (host.GetOptions().virtualClock) host.AwaitNextFrame();
}

bool EventLoop::NextEvent(SDL_Event& event, double due) const {
    if (host.GetOptions().virtualClock) return SDL_PollEvent(&event) != 0;
    return SDL_WaitEventTimeout(&event, MillisecondsUntil(due)) != 0;
}

int EventLoop::MillisecondsUntil(double time) const {
    return std::max(0, static_cast<int>(std::lround((time - host.Now()) * 1000)));
}

bool EventLoop::Handle(const SDL_Event& event) {
    const bool taken = host.GetApp().HandleEvent(event);
    if (event.type == SDL_QUIT) closed = true;
    if (event.type == SDL_WINDOWEVENT) HandleWindow(event.window);
    const bool wasPressed = pressed;
    CancelPressUnderDialog();
    // A press that the module has seen is followed to its end, whatever of the host's own has opened meanwhile.
    if (!taken || (pressed && IsPointerEvent(event))) HandleInput(event);
    return pressed != wasPressed;
}

bool EventLoop::IsPointerEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

void EventLoop::CancelPressUnderDialog() {
    if (!pressed || !host.GetApp().Phone().GetOverlays().Front()) return;
    // A dialog is modal, as on a phone, where the system takes the touch from the module: the rest of the press, and
    // its release, are the dialog's.
    pressed = false;
    Point(KILN_POINTER_CANCEL, pointerX, pointerY);
}

void EventLoop::HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Check(kiln_resize(host.Module(), host.GetWindow()->Width(), host.GetWindow()->Height()));
        case SDL_WINDOWEVENT_EXPOSED: exposed = true; return;
        case SDL_WINDOWEVENT_MINIMIZED: return host.SetInBackground(true);
        case SDL_WINDOWEVENT_RESTORED: return host.SetInBackground(false);
        default: return;
    }
}

void EventLoop::HandleInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || pressed == (event.type == SDL_MOUSEBUTTONDOWN)) return;
            pressed = !pressed;
            return Point(pressed ? KILN_POINTER_DOWN : KILN_POINTER_UP, event.button.x, event.button.y);
        case SDL_MOUSEMOTION: return Point(KILN_POINTER_MOVE, event.motion.x, event.motion.y);
        case SDL_MOUSEWHEEL:
            return Check(kiln_wheel(host.Module(), static_cast<float>(event.wheel.mouseX),
                                    static_cast<float>(event.wheel.mouseY), event.wheel.preciseX,
                                    event.wheel.preciseY));
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const int key = KeyCodeOf(event.key.keysym.sym)) Check(kiln_key(host.Module(), key, event.key.state));
            return;
        case SDL_TEXTINPUT: return Check(kiln_text(host.Module(), event.text.text));
        default: return;
    }
}

void EventLoop::Point(kiln_pointer_phase phase, int x, int y) {
    pointerX = x;
    pointerY = y;
    Check(kiln_pointer(host.Module(), 0, phase, static_cast<float>(x), static_cast<float>(y)));
}

void RunEventLoop(Host& host) {
    EventLoop(host).Run();
}

}  // namespace KilnHost
