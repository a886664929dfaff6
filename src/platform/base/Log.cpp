/*
 * Passes each log entry through one filter, then to the sink and after it to the listeners, on the
 * calling thread. The logging calls all end in `Write`, which cuts long texts, counts errors and
 * copies the sink and the listeners under the mutex before it calls them. The filter, the switch
 * and the count are atomics, read without the mutex. All of this sits in a per-module value, so a
 * module reset brings back the defaults.
 */
#include "platform/base/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <boost/stacktrace/stacktrace.hpp>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/base/Strings.h"

namespace Kiln {
namespace {

constexpr std::size_t kDeepestTrace = 16;

void WriteToStandardError(const LogEntry& entry) {
    if (entry.level == LogLevel::Info) return;
    const std::string line = fmt::format("kiln: {}\n", entry.message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

struct State {
    std::atomic<LogLevel> least = LogLevel::Info;
    std::atomic<bool> enabled = true;
    std::atomic<int> errorCount = 0;
    std::mutex mutex;
    Log::Listener sink = &WriteToStandardError;
    std::vector<Log::Listener> listeners;
};
PerModule<State> state;

// Per thread, so one thread's running listener does not hide what another thread logs meanwhile.
thread_local bool insideListener = false;

// An exception skips the switch, and meets `least` because no level is higher. With the switch off
// and `least` at Info, an Error gives true && (false || false) and is dropped.
bool Passes(LogLevel level) {
    return level >= state->least && (state->enabled || level == LogLevel::Exception);
}

/// An entry whose message and stack are at most `Strings::kLongestText` bytes, holding the cut texts that it shows.
class BoundedEntry {
public:
    explicit BoundedEntry(const LogEntry& whole) : entry(whole) {
        Cut(entry.message, message);
        Cut(entry.stack, stack);
    }
    // A copy's views would still point into the strings of the entry it was copied from.
    BoundedEntry(const BoundedEntry&) = delete;
    BoundedEntry& operator=(const BoundedEntry&) = delete;

    const LogEntry& Get() const { return entry; }

private:
    static void Cut(std::string_view& text, std::string& cut) {
        // A short text stays a view of the caller's; a cut one is stored in `cut` first, so its
        // view lasts as long as this entry.
        if (text.size() > Strings::kLongestText) text = cut = Strings::Excerpt(text, Strings::kLongestText);
    }

    LogEntry entry;
    std::string message;
    std::string stack;
};

void Write(const LogEntry& whole) {
    if (!Passes(whole.level)) return;
    const BoundedEntry bounded(whole);
    const LogEntry& entry = bounded.Get();
    if (entry.level >= LogLevel::Error) ++state->errorCount;
    std::unique_lock lock(state->mutex);
    const Log::Listener sink = state->sink;
    // Empty inside a listener, so one that logs cannot call itself without end.
    const auto listeners = insideListener ? std::vector<Log::Listener>() : state->listeners;
    // Unlocked before the calls: the mutex is not recursive, and a sink or listener that logs or
    // changes the list locks it again.
    lock.unlock();
    sink(entry);
    for (const Log::Listener& listener : listeners) {
        insideListener = true;
        Guard("Log listener", [&] { listener(entry); });
        insideListener = false;
    }
}

std::string DescribeAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return "?";
    const std::string_view file = info.dli_fname;
    // Address 0x1234 in `/lib/libx.so` loaded at 0x1000 gives `libx.so+0x234`. For a name without
    // a slash, `rfind` gives npos, and npos + 1 is 0, which keeps the whole name.
    return fmt::format("{}+{:#x}", file.substr(file.rfind('/') + 1),
                       static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase));
}

}  // namespace

void Log::Info(std::string_view message) {
    Write({LogLevel::Info, message, {}});
}

void Log::Warning(std::string_view message) {
    Write({LogLevel::Warning, message, {}});
}

void Log::Error(std::string_view message) {
    // Tested before `Write` tests it again, so that a dropped error costs no stack walk.
    if (Passes(LogLevel::Error)) Write({LogLevel::Error, message, StackTrace()});
}

void Log::Exception(std::string_view message, std::string_view stack) {
    Write({LogLevel::Exception, message, stack});
}

void Log::SetFilter(LogLevel least) {
    state->least = least;
}

void Log::SetEnabled(bool enabled) {
    state->enabled = enabled;
}

bool Log::IsEnabled() {
    return state->enabled;
}

void Log::AddListener(const Listener& listener) {
    const std::scoped_lock lock(state->mutex);
    // An equal listener moves to the end instead of being called twice.
    std::erase_if(state->listeners, [&](const Listener& present) { return !present || present == listener; });
    state->listeners.push_back(listener);
}

void Log::RemoveListener(const Listener& listener) {
    const std::scoped_lock lock(state->mutex);
    std::erase(state->listeners, listener);
}

void Log::SetSink(Listener sink) {
    const std::scoped_lock lock(state->mutex);
    // The former sink leaves in the parameter, which is destroyed after the lock is released.
    std::swap(state->sink, sink);
}

int Log::ErrorCount() {
    return state->errorCount;
}

std::string Log::StackTrace() {
    std::string text;
    for (const auto& frame : boost::stacktrace::stacktrace(1, kDeepestTrace)) {
        text += fmt::format("  at {}\n", DescribeAddress(frame.address()));
    }
    return text;
}

}  // namespace Kiln
