#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace KilnHost {

enum class Display {
    Window,
    Headless,  ///< Draws off screen, at the design size.
    None,      ///< No GL context at all; for tests that never look.
};

struct Options {
    std::filesystem::path dataFolder;
    std::filesystem::path settingsFile;   ///< Empty: start the sandbox and use its settings.
    std::filesystem::path modelFile;      ///< What the model viewer shows. Empty: the sample.
    std::filesystem::path builtInFolder;  ///< Empty: the built content.
    std::string game;                     ///< Empty: show the home screen.
    std::int64_t user = 1;
    int language = 0;
    bool standalone = false;
    bool homeScreen = true;  ///< Never shown when driven or standalone.
    Display display = Display::Window;
    bool driven = false;
    bool virtualClock = false;
    bool loopbackAudio = false;
    bool hasSoundDevice = true;  ///< In a window: false runs the module without sound.
    bool verbose = false;
    bool largePictures = false;  ///< The sandbox serves the postcards' pictures 4096 pixels on a side.
    std::uint64_t seed = 0;
    double clockOffset = 0;
};

/// The folder above the running program's own: it holds bin/ and content/.
std::filesystem::path InstallFolder();

/// $XDG_DATA_HOME/kiln, or its default.
std::filesystem::path DefaultDataFolder();

}  // namespace KilnHost
