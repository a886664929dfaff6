#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/FunctionRef.h"

namespace Kiln {

/// The thread that calls `kiln_frame`. These work from any thread.
namespace MainThread {

/// Makes the caller the main thread; the runtime does so at its start.
void Claim();
bool IsCurrent();

/// Runs in the next frame's `Posted` phase, never inside this call.
void Post(Action action);

/// Take an order when a request starts and post its completion with it: what arrives for one frame then runs in
/// request order, whichever finished first.
std::uint64_t NextOrder();
void Post(Action action, std::uint64_t order);

/// Runs what has been posted so far. Main thread only.
void RunPosted();

}  // namespace MainThread

/// Copies share one flag. Any thread.
class Cancellation {
public:
    void Cancel() const { flag->store(true); }
    bool IsCancelled() const { return flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(false);
};

/// Where work runs: the main thread, the pool, or one job at a time on the pool. Copies name the same place.
class Context {
public:
    static Context Main();
    static Context Pool();

    /// A new sequence: its jobs run on pool threads in the order of posting, never two at once.
    static Context Strand();

    /// The caller's own context; the pool for a thread that has none.
    static Context Current();

    /// Any thread. An exception of the job is logged.
    void Post(Action job) const;
    bool IsMain() const { return isMain; }

private:
    struct Queue;
    bool isMain = false;
    std::shared_ptr<Queue> queue;
};

/// The module's one small pool. Any thread.
namespace ThreadPool {

/// Jobs that have not begun at shutdown are dropped.
void Run(Action job);

/// Runs `job` on the pool and then, even if it threw, `continuation` on the main thread: the continuations that arrive
/// for one frame run in request order, and one whose job is still running then comes in a later frame.
void Run(Action job, Action continuation);

/// Blocks a pool job on the `Clock`. False when it was cut short by `cancellation` or by shutdown.
bool Sleep(Seconds duration, const Cancellation& cancellation = {});

}  // namespace ThreadPool

/// Work that goes on beside the frames.
namespace Background {

/// `poll` does whatever I/O is ready, without blocking, and tells whether there was any. It is called on the main
/// thread, and only under a stepped clock.
void AddPoller(Delegate<bool()> poll);

/// Runs at shutdown, after the objects are gone and before module state is reset: join your thread here.
void OnShutdown(Action join);

/// Polls once and waits for runnable pool jobs. True when anything ran, so that more may follow.
bool Pump();

/// Blocks the main thread until `done`, meanwhile running posted calls and clock timers and moving a stepped clock.
void WaitUntil(FunctionRef<bool()> done);

/// Joins the pool and runs the `OnShutdown` callbacks.
void Shutdown();

}  // namespace Background
}  // namespace Kiln
