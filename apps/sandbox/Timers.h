#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace Kiln {
class IoLoop;
}

namespace KilnSandbox {

/// One-shot timers on the shared clock or, without one, on the system's. Loop's thread only.
class Timers {
public:
    using Id = std::uint64_t;

    Timers(Kiln::IoLoop& loop, std::function<double()> clock);
    ~Timers();

    /// Seconds since 1970.
    double Now() const;
    Id After(double seconds, std::function<void()> action);
    void Cancel(Id id);
    /// True when any was due. In real time the loop calls this by itself.
    bool RunDue();

private:
    struct Alarm;

    void SetAlarm();

    const std::function<double()> clock;
    std::unique_ptr<Alarm> alarm;
    std::map<std::pair<double, Id>, std::function<void()>> pending;
    Id lastId = 0;
};

}  // namespace KilnSandbox
