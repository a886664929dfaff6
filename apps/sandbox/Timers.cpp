#include "sandbox/Timers.h"

#include <fmt/core.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/net/io/IoLoop.h"

namespace KilnSandbox {

using Duration = std::chrono::duration<double>;

struct Timers::Alarm : boost::asio::steady_timer {
    using boost::asio::steady_timer::steady_timer;
};

Timers::Timers(Kiln::IoLoop& loop, std::function<double()> sharedClock) : clock(std::move(sharedClock)) {
    if (!clock) alarm = std::make_unique<Alarm>(loop.GetContext());
}

Timers::~Timers() = default;

double Timers::Now() const {
    return clock ? clock() : Duration(std::chrono::system_clock::now().time_since_epoch()).count();
}

Timers::Id Timers::After(double seconds, std::function<void()> action) {
    pending.emplace(std::pair(Now() + seconds, ++lastId), std::move(action));
    SetAlarm();
    return lastId;
}

void Timers::Cancel(Id id) {
    std::erase_if(pending, [id](const auto& timer) { return timer.first.second == id; });
}

bool Timers::RunDue() {
    bool ran = false;
    const double now = Now();
    while (!pending.empty() && pending.begin()->first.first <= now) {
        ran = true;
        try {
            pending.extract(pending.begin()).mapped()();
        } catch (const std::exception& error) {
            fmt::print(stderr, "sandbox: a timer failed: {}\n", error.what());
        }
    }
    SetAlarm();
    return ran;
}

void Timers::SetAlarm() {
    if (!alarm || pending.empty()) return;
    alarm->expires_after(std::chrono::ceil<std::chrono::microseconds>(Duration(pending.begin()->first.first - Now())));
    alarm->async_wait([this](boost::system::error_code error) {
        if (!error) RunDue();
    });
}

}  // namespace KilnSandbox
