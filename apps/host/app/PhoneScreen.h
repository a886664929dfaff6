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

    struct Panel {
        std::function<void()> draw;          ///< With Dear ImGui calls.
        std::function<std::string()> texts;  ///< All that it would draw now, so that the font has their characters.
    };

    /// Adds a window that stays beside one game while that game is open.
    void AddPanel(std::string game, Panel panel) { panels.emplace(std::move(game), std::move(panel)); }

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

    /// A window of the last picture, in surface pixels.
    struct Area {
        float left, top, right, bottom;
        bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    /// A text that changes whenever the picture does; empty while nothing shows.
    std::string Appearance() const;
    bool IsHomeShowing() const { return hasHome && !app.IsGameOpen(); }
    /// Of the home screen's choice, or of the game.
    int Language() const { return IsHomeShowing() ? choice.language : app.CurrentLaunch().language; }
    std::string TextsShown() const;
    bool IsPanelShowing() const { return app.IsGameOpen() && panels.contains(app.CurrentLaunch().game); }
    bool IsOnDrawnWindow(float x, float y) const;
    void KeepDrawnAreas();
    void Prepare(float newScale);
    /// While nothing of the phone app shows, it keeps no font atlas, glyph tables or GL programs: with a software
    /// driver they are several megabytes. The next picture builds them again.
    void Release();
    bool LearnCharacters(const std::string& text);
    void BuildFont();

    void DrawHome();
    void DrawPlayerSettings();
    void DrawPanel();
    void DrawPrompt(const Prompt& prompt);
    void DrawToast(const std::string& text);
    void DrawBalance() const;

    PhoneApp& app;
    Launch choice;
    bool hasHome;
    bool wasHomeShowing = false;
    std::map<std::string, Panel> panels;

    ImGuiContext* context = nullptr;
    float scale = 0;
    int face = -1;
    std::string drawnAppearance;
    std::set<char32_t> characters;
    std::deque<PointerState> pointerStates;
    std::vector<Area> drawnAreas;
    bool isPressed = false;
    bool ownsPress = false;
};

}  // namespace KilnHost
