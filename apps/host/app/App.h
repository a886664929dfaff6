#pragma once

#include <string>

union SDL_Event;

namespace KilnHost {

class Host;

/// The phone app's side of the bridge, and its own screens.
class App {
public:
    explicit App(Host& /*host*/) {}

    /// From inside the module's frame. An exception tells the module that the call failed.
    void OnModuleCall(const std::string& /*method*/, const std::string& /*text*/) {}

    /// Before each frame.
    void Update() {}

    /// Under the virtual clock: does the network work that is ready, and tells whether there was any.
    bool Poll() { return false; }

    /// True when its overlays took the event, so that the module must not see it.
    bool HandleEvent(const SDL_Event& /*event*/) { return false; }

    bool NeedsRedraw() const { return false; }

    /// Over what the module has drawn.
    void Draw() {}
};

}  // namespace KilnHost
