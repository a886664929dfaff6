/*
 * Holds the size of the surface and decides once per frame whether to draw. `BeginFrame` sets the
 * policy and clears `drawn`, `TakeDrawRequest` settles the answer, and `WasDrawn` repeats it until
 * the next frame begins.
 */
#include "platform/engine/scene/Screen.h"

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

struct Surface {
    int width = 750;
    int height = 1624;
    Event<void()> resized;
    bool hasGraphics = false;
    bool changed = true;
    bool drawn = false;
    Screen::DrawPolicy policy = Screen::DrawPolicy::WhenChanged;
};
PerModule<Surface> surface;

}  // namespace

int Screen::Width() {
    return surface->width;
}

int Screen::Height() {
    return surface->height;
}

Vec2 Screen::Size() {
    return {Width(), Height()};
}

void Screen::Resize(int width, int height) {
    // Asked for even when the size is the same; only `Resized` is limited to real changes.
    RequestRedraw();
    if (width == Width() && height == Height()) return;
    surface->width = width;
    surface->height = height;
    // Raised after both sides are stored, so handlers read the new size.
    surface->resized.Raise();
}

Event<void()>& Screen::Resized() {
    return surface->resized;
}

bool Screen::HasGraphics() {
    return surface->hasGraphics;
}

void Screen::SetHasGraphics(bool value) {
    surface->hasGraphics = value;
}

void Screen::RequestRedraw() {
    surface->changed = true;
}

void Screen::BeginFrame(DrawPolicy policy) {
    surface->policy = policy;
    surface->drawn = false;
}

bool Screen::TakeDrawRequest() {
    Surface& state = *surface;
    state.drawn = state.hasGraphics &&
                  (state.policy == DrawPolicy::Always || (state.policy == DrawPolicy::WhenChanged && state.changed));
    // A request that was not answered, for want of graphics or under `OnlyForCapture`, stays for a
    // later frame.
    if (state.drawn) state.changed = false;
    return state.drawn;
}

bool Screen::WasDrawn() {
    return surface->drawn;
}

}  // namespace Kiln
