/*
 * Builds the window, the sandbox, the phone app and the module in that order, and gives the module
 * callbacks that find their way back through `HostOf`. `Frame` runs the module once and notes when
 * the next frame is due; `AwaitNextFrame` then sleeps until that time or, on the virtual clock,
 * settles background work and jumps to it. On the virtual clock the module and the sandbox both
 * read their time from here. `Check` turns a failed module call into an exception, and `OnCall`
 * turns an exception into a result code.
 */
#include "host/Host.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/LogLines.h"
#include "host/app/App.h"
#include "sandbox/Sandbox.h"

namespace KilnHost {
namespace {

/// 2026-01-01 00:00 UTC: a fixed start, so that a seed replays.
constexpr double kVirtualWallStart = 1'767'225'600;
// Real seconds for which `AwaitNextFrame` lets background work go on before it throws.
constexpr double kLongestSettle = 120;

template <class Clock>
double SecondsOn() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double RealSeconds() {
    return SecondsOn<std::chrono::steady_clock>();
}

Host& HostOf(void* user) {
    return *static_cast<Host*>(user);
}

// Loopback wins over everything else; the device is used only with a visible window and a sound
// device.
kiln_audio AudioFor(const Options& options) {
    if (options.loopbackAudio) return KILN_AUDIO_LOOPBACK;
    return options.display == Display::Window && options.hasSoundDevice ? KILN_AUDIO_DEVICE : KILN_AUDIO_NONE;
}

}  // namespace

void Check(kiln_result result) {
    if (result != KILN_OK) throw std::runtime_error(kiln_last_error());
}

Host::Host(Options given, LogSink log)
    : options(std::move(given)),
      log(std::move(log)),
      realStart(RealSeconds()),
      wallStart(options.virtualClock ? kVirtualWallStart : SecondsOn<std::chrono::system_clock>()),
      settingsFile(options.settingsFile) {
    if (options.display != Display::None) window.emplace(options.display == Display::Headless);
    if (settingsFile.empty()) StartSandbox();
    // The app comes before the module, whose calls `OnCall` passes straight to it.
    app = std::make_unique<App>(*this);
    CreateModule();
}

Host::~Host() {
    // Runs before the members go, so the app, the sandbox and the window still exist while the
    // module shuts down. The result is not checked, since a destructor must not throw.
    kiln_destroy(module);
}

void Host::StartSandbox() {
    KilnSandbox::Options settings{.dataFolder = options.dataFolder / "sandbox"};
    // Seed 0 takes the time instead. On the virtual clock that is the fixed start, 1767225600, so
    // even then the sandbox gets the same seed in each run.
    settings.seed = options.seed != 0 ? options.seed : static_cast<std::uint64_t>(WallTime());
    if (options.virtualClock) settings.clock = [this] { return WallTime(); };
    settings.largePostcardPictures = options.largePictures;
    sandbox = std::make_unique<KilnSandbox::Sandbox>(std::move(settings));
    settingsFile = sandbox->SettingsFile();
}

void Host::CreateModule() {
    const kiln_clock clock{
        .user = this,
        .monotonic = [](void* user) { return HostOf(user).Now(); },
        .wall_ms = [](void* user) -> std::int64_t { return std::llround(HostOf(user).WallTime() * 1000); },
        .advance =
            [](void* user, double seconds) {
                Host& host = HostOf(user);
                // Virtual time moves only when neither the app nor the sandbox had work to do, so
                // that their pending work is done before time passes.
                if (!host.PollPeers()) host.virtualNow = host.virtualNow + seconds;
            }};
    const std::filesystem::path persistent = options.dataFolder / "module";
    const std::filesystem::path builtIn =
        options.builtInFolder.empty() ? InstallFolder() / "content" / "builtin" : options.builtInFolder;
    const kiln_config config{
        .settings_file = settingsFile.c_str(),
        .persistent_folder = persistent.c_str(),
        .built_in_folder = builtIn.c_str(),
        .audio = AudioFor(options),
        .width = window ? window->Width() : kDesignWidth,
        .height = window ? window->Height() : kDesignHeight,
        .no_graphics = window ? 0 : 1,
        .standalone = options.standalone ? 1 : 0,
        .verbose = options.verbose ? 1 : 0,
        .user = this,
        .on_call = [](void* user, const char* method, const char* text) { return HostOf(user).OnCall(method, text); },
        .on_log = [](void* user, kiln_log_level level, const char* text) { HostOf(user).OnLog(level, text); },
        .clock = options.virtualClock ? &clock : nullptr,
        .wall_clock_offset = options.clockOffset,
        .seed = options.seed};
    Check(kiln_create(&config, &module));
}

void Host::RestartModule() {
    Check(kiln_destroy(module));
    // If a step below throws, the destructor must not find the old handle and destroy it a second
    // time.
    module = nullptr;
    app.reset();
    app = std::make_unique<App>(*this);
    CreateModule();
}

void Host::Frame(kiln_draw draw, const std::function<void()>& beforePresent) {
    const double began = Now();
    app->Update();
    // The app draws only in a frame that the module drew, so its own need for a redraw has to
    // force the module to draw.
    if (draw == KILN_DRAW_WHEN_CHANGED && app->NeedsRedraw()) draw = KILN_DRAW_ALWAYS;

    // Costs are measured in real time, since the virtual clock does not show how long work takes.
    const double start = RealSeconds();
    kiln_frame_result result{};
    Check(kiln_frame(module, draw, &result));
    const double moduleEnd = RealSeconds();
    // Counted from the start of the frame, so its own cost does not delay the next: begun at 10.0
    // with 0.1 to wait, the next is due at 10.1 even if this one took 0.03.
    nextFrame = began + result.next_frame_s;

    const bool drew = result.drew != 0;
    if (drew) app->Draw();
    // Waits for the GPU, so that the recorded time includes the drawing itself.
    if (drew && options.driven) window->Finish();
    if (options.driven) Record((RealSeconds() - start) * 1000, (moduleEnd - start) * 1000, drew);
    // Comes before the swap, after which the back buffer's content is undefined. It is called even
    // when nothing was drawn.
    if (beforePresent) beforePresent();
    if (drew) window->Present();
}

void Host::Record(double frameMs, double moduleMs, bool drew) {
    if (drew) {
        const Json counters = Inspect(false).at("counters");
        ++stats.drawnFrames;
        stats.drawnMs.push_back(frameMs);
        stats.drawCalls = std::max(stats.drawCalls, counters.value("drawCalls", 0));
        // Leaves the time outside GL: 8 ms in the module with `glSeconds` at 0.003 is recorded as
        // 5 ms.
        moduleMs -= counters.value("glSeconds", 0.0) * 1000;
    }
    stats.frameMs.push_back(frameMs);
    stats.cpuMs.push_back(moduleMs);
}

bool Host::PollPeers() {
    // Polled on a line of its own: as the right side of the `||` it would be skipped whenever the
    // sandbox had worked.
    const bool appWorked = app->Poll();
    return (sandbox && sandbox->Poll()) || appWorked;
}

void Host::AwaitNextFrame() {
    if (!options.virtualClock) return std::this_thread::sleep_for(std::chrono::duration<double>(TimeToNextFrame()));
    const double deadline = RealSeconds() + kLongestSettle;
    // Work on one side can give the other more to do, so the rounds go on until one finds nothing
    // on either.
    for (bool busy = true; busy;) {
        if (RealSeconds() > deadline) throw std::runtime_error("background work does not end");
        int progressed = 0;
        Check(kiln_pump(module, &progressed));
        busy = PollPeers() || progressed != 0;
    }
    // The module may have advanced the clock past the due time already, and it must not run
    // backwards.
    virtualNow = std::max(nextFrame, virtualNow.load());
}

double Host::Now() const {
    return options.virtualClock ? virtualNow.load() : RealSeconds() - realStart;
}

double Host::WallTime() const {
    // The system clock is read only once, at the start, so a later change to it does not show
    // here.
    return wallStart + Now();
}

void Host::SetInBackground(bool isAway) {
    Check(isAway ? kiln_pause(module) : kiln_resume(module));
    app->Phone().SetInBackground(isAway);
}

void Host::Deliver(const std::string& method, const std::string& text) {
    Check(kiln_deliver(module, "AppBridge", method.c_str(), text.c_str()));
}

Json Host::Inspect(bool withObjects) {
    const char* text = nullptr;
    Check(kiln_inspect(module, withObjects ? 1 : 0, &text));
    return Json::parse(text);
}

int Host::OnCall(const char* method, const char* text) {
    try {
        // Kept before the app handles it, so a call that then fails is in the list too.
        if (options.driven) calls.push_back({method, text});
        app->OnModuleCall(method, text);
        // An exception must not pass through the module's C interface, so it ends here and the
        // module gets 1.
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "kiln-host: {}\n", error.what());
        return 1;
    }
}

void Host::OnLog(kiln_log_level level, const char* text) {
    // Counted before any filtering, so an error counts whether a sink takes it or it is printed.
    if (level >= KILN_LOG_ERROR) ++errorCount;
    if (log) {
        log(level, text);
    } else if (options.verbose || level >= KILN_LOG_WARNING) {
        static const bool isTerminal = isatty(STDERR_FILENO) != 0;
        fmt::print(stderr, "{}\n", ForTerminal(text, isTerminal));
    }
}

}  // namespace KilnHost
