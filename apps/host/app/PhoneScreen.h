#pragma once

#include <deque>
#include <set>

#include "host/app/PhoneApp.h"

struct ImGuiContext;

namespace KilnHost {

/// Draws the phone app's home screen and overlays over the module's picture, in design pixels scaled to the surface.
/// It needs the GL context from the first `Draw` until it is destroyed.
class PhoneScreen {
public:
    PhoneScreen(PhoneApp& app, Launch defaults, bool hasHome);
    PhoneScreen(const PhoneScreen&) = delete;
    PhoneScreen& operator=(const PhoneScreen&) = delete;
    ~PhoneScreen();

    /// Adds a window that stays beside one game, drawn with Dear ImGui calls while that game is open.
    void AddPanel(std::string game, std::function<void()> draw) { panels.emplace(std::move(game), std::move(draw)); }

    /// True when it would look different now, so that the module must redraw beneath it.
    bool NeedsRedraw() const;

    /// For a panel whose content has changed.
    void Invalidate() { drawnAppearance = "?"; }

    /// Offers it the mouse, in surface pixels. True when it takes the event, which the module must then not get.
    bool Pointer(float x, float y, bool isDown);

    /// Takes the pointer's input, and draws into the bound framebuffer.
    void Draw(int width, int height);

private:
    struct PointerState {
        float x, y;
        bool isDown;
    };

    /// A text that changes whenever the picture does; empty while nothing shows.
    std::string Appearance() const;
    bool IsHomeShowing() const { return hasHome && !app.IsGameOpen(); }
    bool IsPanelShowing() const { return app.IsGameOpen() && panels.contains(app.CurrentLaunch().game); }
    void Prepare(float newScale);
    bool LearnCharacters(const std::string& text);
    void BuildFont();

    void DrawHome();
    void DrawPlayerSettings();
    void DrawPrompt(const Prompt& prompt);
    void DrawToast(const std::string& text);
    void DrawBalance() const;

    PhoneApp& app;
    Launch choice;
    bool hasHome;
    bool wasHomeShowing = false;
    std::map<std::string, std::function<void()>> panels;

    ImGuiContext* context = nullptr;
    float scale = 0;
    std::string drawnAppearance;
    std::set<char32_t> characters;
    std::deque<PointerState> pointerStates;
    bool isPressed = false;
    bool ownsPress = false;
};

}  // namespace KilnHost
