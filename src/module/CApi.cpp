#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/bridge/PendingHttpRequests.h"
#include "kiln/kiln.h"
#include "module/Module.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/base/Threads.h"
#include "platform/engine/scene/HostInput.h"
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/scene/Screen.h"

using namespace Kiln;

struct kiln_module {
    struct Delivery {
        std::string object;
        std::string method;
        std::string text;
        /// Of a text that was refused unread; its length is 0 for one that is delivered.
        RefusedHostText refused;
    };

    std::thread::id thread = std::this_thread::get_id();
    bool busy = true;
    /// From the end of its start to the beginning of its end: only then may another thread read the module's state,
    /// and only under `liveMutex`.
    bool isRunning = false;
    std::vector<Delivery> deliveries;
    std::optional<Module> running;
};

namespace {

constexpr int kLargestSurface = 16384;

/// Guards `live`, and its `deliveries` and `isRunning`.
std::mutex liveMutex;
kiln_module* live = nullptr;

thread_local std::string lastError;

kiln_result Refuse(kiln_result result, std::string reason) {
    lastError = std::move(reason);
    return result;
}

kiln_result Attempt(FunctionRef<void()> body) {
    return Guard(body, [](const Failure& failure) { lastError = failure.message; }) ? KILN_OK : KILN_FAILED;
}

/// Marks the module busy, if this thread may use it now.
kiln_result Claim(kiln_module* module) {
    const std::scoped_lock lock(liveMutex);
    if (!module || module != live) return Refuse(KILN_INVALID_ARGUMENT, "that is not the live module");
    if (module->thread != std::this_thread::get_id()) return Refuse(KILN_INVALID_STATE, "called on the wrong thread");
    if (std::exchange(module->busy, true)) return Refuse(KILN_INVALID_STATE, "called from inside a callback");
    return KILN_OK;
}

kiln_result Enter(kiln_module* module, bool argumentsAreValid, FunctionRef<void()> body) {
    if (!argumentsAreValid) return Refuse(KILN_INVALID_ARGUMENT, "an argument is null or out of range");
    if (const kiln_result refusal = Claim(module); refusal != KILN_OK) return refusal;
    const kiln_result result = Attempt(body);
    module->busy = false;
    return result;
}

/// Ends the module. It stays `live` meanwhile, so that no other can start before it has gone.
void Release(kiln_module* module) {
    const std::unique_ptr<kiln_module> owned(module);
    {
        const std::scoped_lock lock(liveMutex);
        owned->isRunning = false;
    }
    owned->running.reset();
    const std::scoped_lock lock(liveMutex);
    live = nullptr;
}

/// The texts that this frame reads: the first waiting one, and those after it up to `kDeliveryBytesPerFrame`.
std::vector<kiln_module::Delivery> TakeDueDeliveries(kiln_module& module) {
    const std::scoped_lock lock(liveMutex);
    auto& waiting = module.deliveries;
    auto end = waiting.begin();
    for (std::size_t bytes = 0; end != waiting.end(); ++end) {
        bytes += end->text.size();
        if (end != waiting.begin() && bytes > kDeliveryBytesPerFrame) break;
    }
    std::vector<kiln_module::Delivery> due(std::make_move_iterator(waiting.begin()), std::make_move_iterator(end));
    waiting.erase(waiting.begin(), end);
    return due;
}

void RunDeliveries(kiln_module& module) {
    for (const auto& [object, method, text, refused] : TakeDueDeliveries(module)) {
        if (refused.length == 0) {
            Scenes::DeliverHostCall(object, method, text);
        } else {
            Log::Error(fmt::format("Refused the host's call of {} on {}: its text of {} bytes is longer than {} bytes",
                                   Strings::Excerpt(method), Strings::Excerpt(object), refused.length,
                                   kLongestDelivery));
            Scenes::DeliverRefusedHostCall(object, method, refused);
        }
    }
}

/// Any thread.
kiln_result Queue(kiln_module* module, FunctionRef<kiln_module::Delivery()> delivery) {
    const std::scoped_lock lock(liveMutex);
    if (!module || module != live) return Refuse(KILN_INVALID_ARGUMENT, "that is not the live module");
    return Attempt([&] { module->deliveries.push_back(delivery()); });
}

/// Takes the value as a number, since a C caller can pass any.
template <class Enum>
bool IsAtMost(const Enum& value, Enum last) {
    unsigned number = 0;
    static_assert(sizeof value == sizeof number);
    __builtin_memcpy(&number, &value, sizeof number);
    return number <= static_cast<unsigned>(last);
}

bool IsSurfaceSize(int width, int height, int least) {
    return width >= least && height >= least && width <= kLargestSurface && height <= kLargestSurface;
}

bool IsValid(const kiln_config& config) {
    const kiln_clock* clock = config.clock;
    return config.persistent_folder && config.built_in_folder && IsAtMost(config.platform, KILN_PLATFORM_DESKTOP) &&
           IsAtMost(config.audio, KILN_AUDIO_LOOPBACK) && IsSurfaceSize(config.width, config.height, 0) &&
           std::isfinite(config.wall_clock_offset) &&
           (!clock || (clock->monotonic && clock->wall_ms && clock->advance));
}

}  // namespace

kiln_result kiln_create(const kiln_config* config, kiln_module** module) {
    if (module) *module = nullptr;
    if (!config || !module || !IsValid(*config)) {
        return Refuse(KILN_INVALID_ARGUMENT, "the configuration lacks a folder or has a value out of range");
    }
    {
        const std::scoped_lock lock(liveMutex);
        if (live) return Refuse(KILN_INVALID_STATE, "a module is running already");
        // Handed out before the start, so that the host's callback can deliver from inside this call.
        *module = live = new kiln_module;
    }
    kiln_module* fresh = *module;
    const kiln_result result = Attempt([&] {
        fresh->running.emplace(*config);
        FrameLoop::On(FramePhase::Posted).Add([fresh] { RunDeliveries(*fresh); });
    });
    fresh->busy = false;
    if (result != KILN_OK) {
        Release(std::exchange(*module, nullptr));
        return result;
    }
    const std::scoped_lock lock(liveMutex);
    fresh->isRunning = true;
    return result;
}

kiln_result kiln_destroy(kiln_module* module) {
    const kiln_result result = Claim(module);
    if (result == KILN_OK) Release(module);
    return result;
}

const char* kiln_last_error(void) {
    return lastError.c_str();
}

kiln_result kiln_frame(kiln_module* module, kiln_draw draw, kiln_frame_result* result) {
    return Enter(module, IsAtMost(draw, KILN_DRAW_ONLY_FOR_CAPTURE), [&] {
        const kiln_frame_result outcome = module->running->Frame(draw);
        if (result) *result = outcome;
    });
}

kiln_result kiln_resize(kiln_module* module, int width, int height) {
    return Enter(module, IsSurfaceSize(width, height, 1), [&] { Screen::Resize(width, height); });
}

kiln_result kiln_pause(kiln_module* module) {
    return Enter(module, true, [] { FrameLoop::SetPaused(true); });
}

kiln_result kiln_resume(kiln_module* module) {
    return Enter(module, true, [] { FrameLoop::SetPaused(false); });
}

kiln_result kiln_pointer(kiln_module* module, int pointer, kiln_pointer_phase phase, float x, float y) {
    return Enter(module, pointer >= 0 && IsAtMost(phase, KILN_POINTER_CANCEL) && std::isfinite(x + y), [&] {
        HostInput::Push({.kind = static_cast<HostInputEvent::Kind>(phase), .pointer = pointer, .position = {x, y}});
    });
}

kiln_result kiln_wheel(kiln_module* module, float x, float y, float steps_x, float steps_y) {
    return Enter(module, std::isfinite(x + y + steps_x + steps_y), [&] {
        HostInput::Push({.kind = HostInputEvent::Kind::Wheel, .position = {x, y}, .wheel = {steps_x, steps_y}});
    });
}

kiln_result kiln_key(kiln_module* module, int key, int is_down) {
    return Enter(module, key > 0, [&] {
        HostInput::Push(
            {.kind = is_down != 0 ? HostInputEvent::Kind::KeyDown : HostInputEvent::Kind::KeyUp, .key = key});
    });
}

kiln_result kiln_text(kiln_module* module, const char* text) {
    return Enter(module, text != nullptr,
                 [&] { HostInput::Push({.kind = HostInputEvent::Kind::Text, .text = Utf::Sanitize(text)}); });
}

kiln_result kiln_deliver(kiln_module* module, const char* object, const char* method, const char* text) {
    if (!object || !method || !text) return Refuse(KILN_INVALID_ARGUMENT, "an argument is null");
    const std::size_t length = std::strlen(text);
    if (length > kLongestDelivery) {
        RefusedHostText refused = RefusedHostText::Of({text, length});
        // Only here is the whole text at hand, and a reply's id may lie anywhere in it: our host writes the server's
        // error text, of any length, before it.
        refused.callbackIds = KavriFramework::PendingHttpRequests::FindIn({text, length}, AwaitedRequestIds(module));
        return DeliverTooLong(module, object, method, std::move(refused));
    }
    return Queue(module, [&] { return kiln_module::Delivery{object, method, text}; });
}

kiln_result Kiln::DeliverTooLong(kiln_module* module, const char* object, const char* method, RefusedHostText text) {
    if (!object || !method) return Refuse(KILN_INVALID_ARGUMENT, "an argument is null");
    // Like a malformed text, a long one is the module's to refuse: its error line is written where the deliveries run,
    // and the one who waits for it is told there.
    return Queue(module, [&] { return kiln_module::Delivery{object, method, {}, std::move(text)}; });
}

std::vector<std::string> Kiln::AwaitedRequestIds(kiln_module* module) {
    const std::scoped_lock lock(liveMutex);
    if (!module || module != live || !module->isRunning) return {};
    return KavriFramework::PendingHttpRequests::Awaited();
}

kiln_result kiln_inspect(kiln_module* module, int with_objects, const char** json) {
    return Enter(module, json != nullptr, [&] { *json = module->running->Inspect(with_objects != 0).c_str(); });
}

kiln_result kiln_pump(kiln_module* module, int* progressed) {
    return Enter(module, progressed != nullptr, [&] { *progressed = Background::Pump() ? 1 : 0; });
}
