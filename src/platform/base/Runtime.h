#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"

namespace Kiln {

enum class PlatformKind { Android, Ios, Desktop };

/// The desktop system that the module was built for: `PlatformKind::Desktop` tells no more than that it is a desktop.
enum class DesktopSystem { Windows, MacOs, Linux, Other };

#if defined(_WIN32)
inline constexpr DesktopSystem kDesktopSystem = DesktopSystem::Windows;
#elif defined(__APPLE__)
inline constexpr DesktopSystem kDesktopSystem = DesktopSystem::MacOs;
#elif defined(__linux__)
inline constexpr DesktopSystem kDesktopSystem = DesktopSystem::Linux;
#else
inline constexpr DesktopSystem kDesktopSystem = DesktopSystem::Other;
#endif

/// Where the mix goes: to the sound card (or nowhere, without one), nowhere, or into memory for a test to hear.
enum class AudioOutput { Device, None, Loopback };

struct RuntimeOptions {
    Path persistentFolder;        ///< Writable, and kept between runs.
    Path builtInFolder;           ///< Read-only: what ships with the app.
    std::string settings = "{}";  ///< The text of the settings file.
    PlatformKind platform = PlatformKind::Android;
    AudioOutput audio = AudioOutput::None;
    TimeSource* timeSource = nullptr;  ///< Must outlive the runtime.
    Seconds wallOffset = 0;
    std::optional<std::uint64_t> seed;

    /// Calls a static method of the host with one text. Throws when the host has no such method or it fails.
    Delegate<void(const std::string& method, const std::string& text)> callHost;
};

/// One life of the module's base services; the creating thread is the main thread. One at a time.
/// Its end raises `FrameLoop::Quitting`, destroys every object and routine, joins every thread and resets every
/// `PerModule`.
class Runtime {
public:
    /// Throws `JsonError` for unreadable settings.
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    /// Any thread. Defaults while no runtime lives.
    static const RuntimeOptions& Options();
    static bool IsQuitting();

    /// Throws when there is no host, or when the call fails.
    static void CallHost(const std::string& method, const std::string& text);
};

/// The settings file: server addresses, signing keys, an extra CA. Paths are keys joined by "/". Any thread.
namespace Settings {

/// Null when missing.
const Json* Find(std::string_view path);
std::optional<std::string> Text(std::string_view path);

/// Throws `std::runtime_error`, naming the path, when it is missing.
std::string RequireText(std::string_view path);

}  // namespace Settings
}  // namespace Kiln
