#pragma once

#include <memory>

#include "platform/base/Threads.h"
#include "realtime/Records.h"

namespace KavriFramework {

/// The strand on which all work of one client and its subscriptions runs, so that their state needs no lock.
/// Copies name the same strand.
class Executor {
public:
    /// Any thread.
    void Post(Kiln::Action work) const;

    /// Work that has not begun by then never runs.
    void CancelAfter(int milliseconds) const;

    /// A callback for any thread that posts `work(target, arguments...)`, and does not keep `target` alive.
    template <class T, class Work>
    auto Bind(const std::shared_ptr<T>& target, Work work) const {
        return [executor = *this, weak = std::weak_ptr(target), work](auto... arguments) {
            executor.Post([weak, work, arguments...] {
                if (const auto alive = weak.lock()) std::invoke(work, *alive, arguments...);
            });
        };
    }

    const Kiln::Context& GetContext() const { return strand; }

private:
    Kiln::Context strand = Kiln::Context::Strand();
    Kiln::Cancellation cancellation;
};

/// Work that runs on an executor after a delay. It belongs to that executor's thread, so that cancelling is exact:
/// once it has been cancelled, restarted or destroyed, the earlier work does not run. The work may capture its owner.
class DelayedWork {
public:
    template <class T>
    void Start(const Executor& executor, const std::shared_ptr<T>& owner, int milliseconds, Kiln::Action work) {
        pending = std::make_shared<Kiln::Action>(std::move(work));
        timer =
            Kiln::ClockTimer::After(milliseconds / 1000.0, executor.Bind(owner, [weak = std::weak_ptr(pending)](T&) {
                if (const auto due = weak.lock()) (*due)();
            }));
    }

    void Cancel() { *this = {}; }

private:
    std::shared_ptr<Kiln::Action> pending;
    Kiln::ClockTimer timer;
};

}  // namespace KavriFramework
