#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/FrameStats.h"
#include "host/Options.h"
#include "host/Window.h"
#include "kiln/kiln.h"
#include "platform/base/Json.h"

namespace KilnSandbox {
class Sandbox;
}

namespace KilnHost {

using Json = Kiln::Json;

class App;

struct ModuleCall {
    std::string method;
    std::string text;
};

/// Throws with the module's own reason unless `result` is `KILN_OK`.
void Check(kiln_result result);

/// The window, the servers, the module and the clock that they share. `App` is the phone app on top of them.
class Host {
public:
    /// Called on any thread. Without one, warnings and errors go to standard error.
    using LogSink = std::function<void(kiln_log_level, const char*)>;

    explicit Host(Options options, LogSink log = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    /// Destroys the module and creates it again; servers and files stay.
    void RestartModule();

    /// Runs one frame, and presents it if it drew. `beforePresent` may read the picture.
    void Frame(kiln_draw draw, const std::function<void()>& beforePresent = {});

    /// Until the next frame is due, in seconds; negative when it is late.
    double TimeToNextFrame() const { return nextFrame - Now(); }

    /// Sleeps until then, or does all runnable work and moves the virtual clock there.
    void AwaitNextFrame();

    /// Seconds since the host started, and since 1970, on the shared clock.
    double Now() const;
    double WallTime() const;

    /// Pauses or resumes the module, and the phone app with it.
    void SetInBackground(bool isAway);

    /// Queues a text for the module's bridge.
    void Deliver(const std::string& method, const std::string& text);
    Json Inspect(bool withObjects);

    /// Kept only when driven.
    std::vector<ModuleCall> TakeCalls() { return std::exchange(calls, {}); }
    FrameStats TakeStats() { return std::exchange(stats, {}); }
    int TakeErrorCount() { return errorCount.exchange(0); }

    const Options& GetOptions() const { return options; }
    const std::filesystem::path& SettingsFile() const { return settingsFile; }
    kiln_module* Module() const { return module; }
    App& GetApp() { return *app; }

    /// Null with `Display::None`, and with a settings file of the user's.
    Window* GetWindow() { return window ? &*window : nullptr; }
    KilnSandbox::Sandbox* GetSandbox() { return sandbox.get(); }

private:
    void StartSandbox();
    void CreateModule();
    bool PollPeers();
    int OnCall(const char* method, const char* text);
    void OnLog(kiln_log_level level, const char* text);
    void Record(double frameMs, double moduleMs, bool drew);

    Options options;
    LogSink log;
    double realStart;
    double wallStart;
    std::atomic<double> virtualNow = 0;
    double nextFrame = 0;
    std::filesystem::path settingsFile;
    std::vector<ModuleCall> calls;
    FrameStats stats;
    std::atomic<int> errorCount = 0;

    std::optional<Window> window;
    std::unique_ptr<KilnSandbox::Sandbox> sandbox;
    std::unique_ptr<App> app;
    kiln_module* module = nullptr;
};

}  // namespace KilnHost
