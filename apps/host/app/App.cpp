/*
 * Wires the phone app to a host. Module calls go into the phone through `OnModuleCall`; texts for
 * the module collect in `waitingTexts` and leave through `Host::Deliver` once there is a module.
 * The host also lends its clock, settings file, sandbox tokens and window. Left-button and motion
 * events are offered to the screen before the module may have them.
 */
#include "host/app/App.h"

#include <SDL.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "sandbox/Sandbox.h"

namespace KilnHost {
namespace {

Launch LaunchOf(const Options& options) {
    return {options.game, options.user, options.language};
}

bool ShowsHome(const Options& options) {
    return options.homeScreen && !options.driven && !options.standalone;
}

}  // namespace

// The callbacks from `PhoneOptions` capture `this` while later members do not exist yet.
// `waitingTexts` is declared before `phone`, so a text can be queued from the moment the phone is
// built. The game starts last, when the screen and panel are there.
App::App(Host& host)
    : host(host), phone(PhoneOptions()), screen(phone, LaunchOf(host.GetOptions()), ShowsHome(host.GetOptions())) {
    if (!host.GetOptions().driven) viewerPanel.emplace(phone, screen);
    if (!host.GetOptions().game.empty()) phone.Start(LaunchOf(host.GetOptions()));
}

PhoneApp::Options App::PhoneOptions() {
    const Options& given = host.GetOptions();
    PhoneApp::Options options{.dataFolder = given.dataFolder,
                              .settingsFile = host.SettingsFile(),
                              .modelFile = given.modelFile.empty()
                                               ? InstallFolder() / "content/builtin/OrvikModel/orvik"
                                               : absolute(given.modelFile),
                              .deliver =
                                  [this](const std::string& method, const std::string& text) {
                                      // Queuing before flushing keeps one path for both cases:
                                      // with a module the text goes out at once, without one it
                                      // waits behind the earlier texts.
                                      waitingTexts.emplace_back(method, text);
                                      FlushTexts();
                                  },
                              .now = [this] { return host.WallTime(); },
                              .verbose = given.verbose};
    options.isShown = [this](const std::string& names) { return TopOf(names).has_value(); };
    options.topOf = [this](const std::string& names) { return TopOf(names); };
    if (auto* sandbox = host.GetSandbox())
        options.tokenFor = [sandbox](std::int64_t user) { return sandbox->TokenFor(user); };
    return options;
}

std::optional<float> App::TopOf(const std::string& names) {
    if (!host.Module()) return std::nullopt;
    const Json inspection = host.Inspect(true);
    for (const Json& object : inspection.at("objects")) {
        const std::string& path = object.at("path").get_ref<const std::string&>();
        // The added slash makes whole names match: "A/B" finds "Root/A/B" but not "Root/XA/B". The
        // first match in the inspection's order wins.
        if (path == names || path.ends_with("/" + names)) return object.at("rect").at(1).get<float>();
    }
    return std::nullopt;
}

void App::FlushTexts() {
    if (!host.Module()) return;
    // Emptying the queue first lets a delivery cause new texts: they go into a fresh vector, not
    // into the one this loop walks.
    for (const auto& [method, text] : std::exchange(waitingTexts, {})) host.Deliver(method, text);
}

void App::OnModuleCall(const std::string& method, const std::string& text) {
    phone.OnCall(method, text);
}

void App::Update() {
    // Texts left from before the module existed go out ahead of those the update produces.
    FlushTexts();
    phone.Update();
}

bool App::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && phone.IsGameOpen()) {
        if (!phone.GetOverlays().Answer(false)) phone.AskToClose();
        return true;
    }
    // An open prompt is modal: the wheel, the keys and typed text do not reach the module behind it either. A key's
    // release does, so that none stays down there.
    const bool isModal = phone.GetOverlays().Front() != nullptr;
    if (event.type == SDL_MOUSEWHEEL || event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) return isModal;
    const auto offer = [this](int x, int y, bool isDown) {
        return screen.Pointer(static_cast<float>(x), static_cast<float>(y), isDown);
    };
    // The rest of a press that the module had when the prompt opened is the prompt's too.
    if (event.type == SDL_MOUSEMOTION)
        return offer(event.motion.x, event.motion.y, (event.motion.state & SDL_BUTTON_LMASK) != 0) || isModal;
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return false;
    // The offer stands before `isModal` because `||` stops at the first true: the other way round,
    // an open prompt would never get its own clicks. Other buttons are not offered, only withheld
    // while a prompt is open.
    return (event.button.button == SDL_BUTTON_LEFT &&
            offer(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN)) ||
           isModal;
}

void App::Draw() {
    screen.Draw(host.GetWindow()->Width(), host.GetWindow()->Height());
}

}  // namespace KilnHost
