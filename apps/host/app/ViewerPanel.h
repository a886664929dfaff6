#pragma once

#include <deque>

#include "host/app/PhoneScreen.h"
#include "host/app/Wording.h"

namespace KilnHost {

/// The phone app's controls for the model viewer: a button for each action, and the latest events.
/// The actions on an element go to the one that was tapped last.
class ViewerPanel {
public:
    /// Joins the app and the screen, which must not be used after it has gone.
    ViewerPanel(PhoneApp& app, PhoneScreen& screen);
    ViewerPanel(const ViewerPanel&) = delete;
    ViewerPanel& operator=(const ViewerPanel&) = delete;

private:
    struct Button {
        Phrase label;
        std::string action;
        Json data;
    };

    struct EventLine {
        std::string name;
        std::string detail;
        int repeats = 1;
    };

    std::vector<Button> Buttons() const;
    /// Every text that it may show.
    std::string Texts() const;
    void Send(const Button& button);
    void OnEvent(const Json& event);
    void Draw();
    void DrawEvents() const;

    PhoneApp& app;
    PhoneScreen& screen;
    std::deque<EventLine> events;
    std::string element;
    int sentCount = 0;
};

}  // namespace KilnHost
