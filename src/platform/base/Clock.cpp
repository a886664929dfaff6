#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"

namespace Kiln {
namespace {

Seconds ReadMonotonic() {
    if (const TimeSource* source = Runtime::Options().timeSource) return source->Monotonic();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Origin {
    Seconds start = ReadMonotonic();
};
PerModule<Origin> origin;

class Timers {
public:
    std::uint64_t Add(Seconds delay, Seconds period, Action callback) {
        // Ids outlast a module, so that a stale handle cannot cancel a timer of the next one.
        static std::atomic<std::uint64_t> lastId;
        const std::uint64_t id = ++lastId;
        const Seconds due = Clock::Now() + delay;
        const std::scoped_lock lock(mutex);
        byId.emplace(id, Entry{due, period, std::move(callback)});
        schedule.emplace(due, id);
        return id;
    }

    /// Gives the callback, so that it is released outside the lock.
    Action Remove(std::uint64_t id) {
        const std::scoped_lock lock(mutex);
        auto node = byId.extract(id);
        if (!node) return {};
        schedule.erase({node.mapped().due, id});
        return std::move(node.mapped().callback);
    }

    bool Contains(std::uint64_t id) {
        const std::scoped_lock lock(mutex);
        return byId.contains(id);
    }

    std::uint64_t NewestId() {
        const std::scoped_lock lock(mutex);
        return byId.empty() ? 0 : byId.rbegin()->first;
    }

    std::optional<Seconds> EarliestDue(Seconds from) {
        const std::scoped_lock lock(mutex);
        const auto next = schedule.lower_bound({from, 0});
        if (next == schedule.end()) return std::nullopt;
        return next->first;
    }

    std::optional<Action> TakeDue(Seconds now, std::uint64_t newestId) {
        const std::scoped_lock lock(mutex);
        for (auto next = schedule.begin(); next != schedule.end() && next->first <= now + kTimeRounding; ++next) {
            const std::uint64_t id = next->second;
            if (id > newestId) continue;
            schedule.erase(next);
            Entry& entry = byId.at(id);
            Action callback = entry.callback;
            if (entry.period > 0 && callback) {
                entry.due += (std::floor((now + 2 * kTimeRounding - entry.due) / entry.period) + 1) * entry.period;
                schedule.emplace(entry.due, id);
            } else {
                byId.erase(id);
            }
            return callback;
        }
        return std::nullopt;
    }

private:
    struct Entry {
        Seconds due;
        Seconds period;
        Action callback;
    };

    std::mutex mutex;
    std::map<std::uint64_t, Entry> byId;
    std::set<std::pair<Seconds, std::uint64_t>> schedule;
};
PerModule<Timers> timers;

}  // namespace

Seconds Clock::Now() {
    const Seconds start = origin->start;
    return ReadMonotonic() - start;
}

std::int64_t Clock::WallMs() {
    using namespace std::chrono;
    const RuntimeOptions& options = Runtime::Options();
    const std::int64_t now = options.timeSource
                                 ? options.timeSource->WallMs()
                                 : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return now + std::llround(options.wallOffset * 1000);
}

int Clock::LocalOffsetSeconds() {
    const std::time_t now = WallMs() / 1000;
    std::tm local{};
    return localtime_r(&now, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

bool Clock::IsStepped() {
    return Runtime::Options().timeSource != nullptr;
}

void Clock::Advance(Seconds step) {
    if (TimeSource* source = Runtime::Options().timeSource) source->Advance(step);
}

ClockTimer& ClockTimer::operator=(ClockTimer&& other) noexcept {
    if (this != &other) {
        Cancel();
        id = std::exchange(other.id, 0);
    }
    return *this;
}

ClockTimer ClockTimer::After(Seconds delay, Action callback) {
    ClockTimer timer;
    timer.id = timers->Add(delay, 0, std::move(callback));
    return timer;
}

ClockTimer ClockTimer::Every(Seconds period, Action callback) {
    ClockTimer timer;
    timer.id = timers->Add(period, period, std::move(callback));
    return timer;
}

void ClockTimer::Cancel() {
    if (id != 0 && timers.IfCreated()) timers->Remove(std::exchange(id, 0));
}

bool ClockTimer::IsPending() const {
    return id != 0 && timers->Contains(id);
}

std::optional<Seconds> ClockTimer::NextDue(Seconds from) {
    return timers->EarliestDue(from);
}

void ClockTimer::RunDue() {
    const Seconds now = Clock::Now();
    const std::uint64_t newestId = timers->NewestId();
    while (const auto callback = timers->TakeDue(now, newestId)) Guard("ClockTimer", *callback);
}

}  // namespace Kiln
