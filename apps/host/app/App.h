#pragma once

#include <optional>

#include "host/app/ViewerPanel.h"

union SDL_Event;

namespace KilnHost {

class Host;

/// Joins the phone app and its screens to a host's module, clock and window.
class App {
public:
    explicit App(Host& host);

    /// From inside the module's frame.
    void OnModuleCall(const std::string& method, const std::string& text);

    /// Before each frame.
    void Update();

    /// Under the virtual clock: does the network work that is ready, and tells whether there was any.
    bool Poll() { return phone.Poll(); }

    /// True when its overlays took the event, so that the module must not see it.
    bool HandleEvent(const SDL_Event& event);

    bool NeedsRedraw() const { return screen.NeedsRedraw(); }

    /// Over what the module has drawn.
    void Draw();

    PhoneApp& Phone() { return phone; }

private:
    PhoneApp::Options PhoneOptions();
    /// The top edge, in screen pixels, of an object whose path ends with these names; none while none shows.
    std::optional<float> TopOf(const std::string& names);

    /// The module may ask before `kiln_create` has returned it, so texts wait until there is one.
    void FlushTexts();

    Host& host;
    std::vector<std::pair<std::string, std::string>> waitingTexts;
    PhoneApp phone;
    PhoneScreen screen;
    std::optional<ViewerPanel> viewerPanel;  ///< Only for a person: it would cover part of a driven screenshot.
};

}  // namespace KilnHost
