/*
 * Holds the one configuration that the static accessors read, and looks up values in its parsed
 * settings. The constructor checks the settings, resets the per-module state and publishes the
 * configuration before it claims the main thread and seeds. The destructor stops work and saves
 * the preferences while the configuration still exists, then drops it last.
 */
#include "platform/base/Runtime.h"

#include <atomic>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/base/FrameLoop.h"
#include "platform/base/Object.h"
#include "platform/base/PerModule.h"
#include "platform/base/Preferences.h"
#include "platform/base/Random.h"
#include "platform/base/Strings.h"
#include "platform/base/Task.h"
#include "platform/base/Threads.h"

namespace Kiln {
namespace {

struct Configuration {
    RuntimeOptions options;
    Json settings;
    std::atomic<bool> quitting = false;
};

/// Not a `PerModule`, because the destructors of those still read it.
std::unique_ptr<Configuration> configuration;

}  // namespace

Runtime::Runtime(RuntimeOptions options) {
    if (configuration) throw std::logic_error("a module is running already");
    // Parsed before anything is changed, so that a throw leaves no configuration behind.
    Json settings = ParseJson(options.settings);
    JsonRead::RequireObject(settings);
    PerModuleBase::ResetAll();
    configuration = std::make_unique<Configuration>(std::move(options), std::move(settings));
    MainThread::Claim();
    Clock::Now();
    // Reads Options(), because the parameter has been moved from.
    if (Options().seed) Random::Seed(*Options().seed);
}

Runtime::~Runtime() {
    // Set first, so that whatever the steps below run sees IsQuitting() as true.
    configuration->quitting = true;
    FrameLoop::Quitting().Raise();
    Routine::StopAll();
    ObjectTable::DestroyAll();
    // Catches routines that were started while the objects were being destroyed.
    Routine::StopAll();
    Background::Shutdown();
    ObjectTable::DestroyAll();
    // Must come before ResetAll, which resets the store with the unsaved changes.
    Preferences::Save();
    PerModuleBase::ResetAll();
    configuration.reset();
}

const RuntimeOptions& Runtime::Options() {
    static const RuntimeOptions defaults;
    return configuration ? configuration->options : defaults;
}

bool Runtime::IsQuitting() {
    return configuration && configuration->quitting;
}

void Runtime::CallHost(const std::string& method, const std::string& text) {
    if (!Options().callHost) throw std::runtime_error("there is no host to call");
    Options().callHost(method, text);
}

const Json* Settings::Find(std::string_view path) {
    const Json* value = configuration ? &configuration->settings : nullptr;
    // "a/b" looks up "a", then "b" inside it; after a miss the value stays null to the end.
    for (const std::string& key : Strings::Split(path, '/')) value = value ? JsonRead::Member(*value, key) : nullptr;
    return value;
}

std::optional<std::string> Settings::Text(std::string_view path) {
    const Json* value = Find(path);
    if (!value || value->is_null() || value->is_structured()) return std::nullopt;
    return JsonRead::Text(*value);
}

std::string Settings::RequireText(std::string_view path) {
    if (auto text = Text(path)) return std::move(*text);
    throw std::runtime_error("the settings file has no \"" + std::string(path) + "\"");
}

}  // namespace Kiln
