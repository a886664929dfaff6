#include "module/Module.h"

#include <fmt/format.h>

#include "module/Startup.h"
#include "platform/base/Device.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/engine/scene/Inspector.h"
#include "platform/engine/scene/Screen.h"

namespace Kiln {
namespace {

constexpr std::uint64_t kLargestSettingsFile = 1U << 20;
constexpr Seconds kPausedFramePeriod = 0.25;

class HostClock final : public TimeSource {
public:
    explicit HostClock(const kiln_clock& clock) : clock(clock) {}
    Seconds Monotonic() const override { return clock.monotonic(clock.user); }
    std::int64_t WallMs() const override { return clock.wall_ms(clock.user); }
    void Advance(Seconds step) override { clock.advance(clock.user, step); }

private:
    kiln_clock clock;
};

std::string ReadSettings(const char* file) {
    try {
        std::string text = Files::Read(file, kLargestSettingsFile);
        WithJson(text, [](const Json& settings) { JsonRead::RequireObject(settings); });
        return text;
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("cannot use the settings file {}: {}", file, error.what()));
    }
}

RuntimeOptions ToOptions(const kiln_config& config, TimeSource* clock) {
    RuntimeOptions options{.persistentFolder = std::filesystem::absolute(config.persistent_folder),
                           .builtInFolder = std::filesystem::absolute(config.built_in_folder),
                           .platform = static_cast<PlatformKind>(config.platform),
                           .audio = static_cast<AudioOutput>(config.audio),
                           .timeSource = clock,
                           .wallOffset = config.wall_clock_offset};
    std::filesystem::create_directories(options.persistentFolder);
    if (config.settings_file) options.settings = ReadSettings(config.settings_file);
    if (config.seed != 0) options.seed = config.seed;
    if (config.on_call && config.standalone == 0) {
        options.callHost = [call = config.on_call, user = config.user](const std::string& method,
                                                                       const std::string& text) {
            if (call(user, method.c_str(), text.c_str()) != 0) throw std::runtime_error("the host failed in " + method);
        };
    }
    return options;
}

void SendLogToHost(const kiln_config& config) {
    Log::SetSink([write = config.on_log, user = config.user](const LogEntry& entry) {
        write(user, static_cast<kiln_log_level>(entry.level), std::string(entry.message).c_str());
    });
}

}  // namespace

Module::Module(const kiln_config& config)
    : clock(config.clock ? std::make_unique<HostClock>(*config.clock) : nullptr),
      runtime(ToOptions(config, clock.get())) {
    Device::ReturnLargeBlocksAtOnce();
    if (config.on_log) SendLogToHost(config);
    Screen::SetHasGraphics(config.no_graphics == 0);
    if (config.width > 0 && config.height > 0) Screen::Resize(config.width, config.height);
    RegisterEverything();
    StartModule();
    if (config.verbose != 0) Log::SetFilter(LogLevel::Info);
}

kiln_frame_result Module::Frame(kiln_draw draw) {
    Screen::BeginFrame(static_cast<Screen::DrawPolicy>(draw));
    FrameLoop::RunFrame();
    return {.drew = Screen::WasDrawn() ? 1 : 0,
            .next_frame_s = FrameLoop::IsPaused() ? kPausedFramePeriod : FrameLoop::TimeToNextFrame()};
}

const std::string& Module::Inspect(bool withObjects) {
    return inspection = Inspector::Describe(withObjects);
}

}  // namespace Kiln
