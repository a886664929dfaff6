/*
 * Passes work between threads: posted calls wait in one mailbox until the main thread runs them,
 * and jobs go to a small pool that makes its threads as they are needed. A strand is a queue of
 * its own, emptied by one pool job at a time. Jobs, captures and callbacks are run or destroyed
 * with the mutexes released, because they may post again and would otherwise block on the lock
 * they came from. Under a stepped clock, strand work is held back until the main thread pumps, and
 * waiting on the main thread is what moves time forward.
 */
#include "platform/base/Threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"

namespace Kiln {
namespace {

using namespace std::chrono_literals;

constexpr int kPoolSize = 4;
// The time by which a blocking wait moves the clock for each pass that found nothing to do.
constexpr Seconds kBlockedStep = 1.0 / 60;

struct Mailbox {
    struct Letter {
        std::uint64_t order;
        Action action;
    };

    std::atomic<std::thread::id> mainThread;
    std::atomic<std::uint64_t> lastOrder = 0;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Letter> letters;
};
PerModule<Mailbox> mailbox;

class Pool {
public:
    ~Pool() { Join(); }

    void Run(Action job) {
        const std::scoped_lock lock(mutex);
        if (stopping) return;
        jobs.push_back(std::move(job));
        // Adds a thread only when the present ones can't take the queue. With one idle thread and
        // one new job, 0 + 1 > 1 fails and the thread is reused; if that thread is busy, 1 + 1 > 1
        // starts a second.
        if (threads.size() < kPoolSize && busy + jobs.size() > threads.size()) threads.emplace_back([this] { Work(); });
        hasJob.notify_one();
    }

    /// Keeps the job from running beside a frame, whose outcome would then depend on the race.
    void RunWhenSettling(Action job) {
        const std::scoped_lock lock(mutex);
        if (!stopping) held.push_back(std::move(job));
    }

    // Call it from a pool job only: the pool counts as idle when there are as many sleepers as
    // busy threads, and a sleeper from elsewhere would upset that count. The wait looks again
    // every few milliseconds, since neither a moving clock nor a cancellation notifies `changed`.
    bool Sleep(Seconds duration, const Cancellation& cancellation) {
        const Sleeper sleeper{Clock::Now() + duration, cancellation};
        std::unique_lock lock(mutex);
        const auto entry = sleepers.insert(sleepers.end(), sleeper);
        // Lets `Settle` see at once that this job now only waits for time.
        changed.notify_all();
        while (!stopping && !sleeper.IsDue()) changed.wait_for(lock, 5ms);
        sleepers.erase(entry);
        return !stopping && !cancellation.IsCancelled();
    }

    /// Waits a little for runnable jobs. True when one has ended since the last call, or is still at work.
    bool Settle() {
        std::unique_lock lock(mutex);
        // One held job is let go per call, and only when the others have ended or sleep, so that
        // held jobs start one after another. The lock is given up because `Run` takes it itself.
        if (!held.empty() && IsIdle()) {
            Action job = std::move(held.front());
            held.pop_front();
            lock.unlock();
            Run(std::move(job));
            lock.lock();
        }
        if (!IsIdle()) {
            // The clock may have moved since the last call, so sleepers that are now due must wake
            // and look.
            changed.notify_all();
            if (!changed.wait_for(lock, 20ms, [this] { return IsIdle(); })) return true;
        }
        return std::exchange(hasFinishedOne, false) || !held.empty();
    }

    void Join() {
        // Declared outside the locked block so that the dropped jobs are destroyed after the
        // threads have joined and without the mutex, which their destructors may need. Once
        // `stopping` is set `Run` adds no thread, so the list can be emptied without the lock; a
        // second call finds nothing to join.
        std::deque<Action> dropped;
        std::deque<Action> neverBegun;
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
            dropped.swap(jobs);
            neverBegun.swap(held);
        }
        hasJob.notify_all();
        changed.notify_all();
        for (std::thread& thread : std::exchange(threads, {})) thread.join();
    }

private:
    struct Sleeper {
        bool IsDue() const { return cancellation.IsCancelled() || Clock::Now() >= until; }
        Seconds until;
        Cancellation cancellation;
    };

    // Call with the mutex held. Idle means that nothing can go on until time moves: with four
    // threads all asleep and none due, jobs still in the queue don't count, as no thread is free
    // to take them.
    bool IsIdle() const {
        return (jobs.empty() || busy == kPoolSize) && busy == sleepers.size() &&
               (sleepers.empty() || std::ranges::none_of(sleepers, &Sleeper::IsDue));
    }

    void Work() {
        std::unique_lock lock(mutex);
        while (true) {
            hasJob.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Action job = std::move(jobs.front());
            jobs.pop_front();
            ++busy;
            lock.unlock();
            Guard("ThreadPool::Run()", job);
            // Destroys the captures outside the lock, but before `busy` drops, so that `Settle`
            // can't report the pool idle while a destructor still runs.
            job = nullptr;
            lock.lock();
            --busy;
            hasFinishedOne = true;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable hasJob;
    std::condition_variable changed;
    std::deque<Action> jobs;
    std::deque<Action> held;
    std::list<Sleeper> sleepers;
    std::vector<std::thread> threads;
    std::size_t busy = 0;
    bool hasFinishedOne = false;
    bool stopping = false;
};
PerModule<Pool> pool;

struct Workers {
    // Returns a copy, so the poller runs without the lock and stays valid when the vector grows.
    std::optional<Delegate<bool()>> PollerAt(std::size_t index) {
        const std::scoped_lock lock(mutex);
        return index < pollers.size() ? std::optional(pollers[index]) : std::nullopt;
    }

    /// A pool job may be the first to use the network, and so add to these.
    std::mutex mutex;
    std::vector<Delegate<bool()>> pollers;
    Event<void()> shutdown;
};
PerModule<Workers> workers;

thread_local const Context* currentStrand = nullptr;

}  // namespace

void MainThread::Claim() {
    mailbox->mainThread = std::this_thread::get_id();
}

bool MainThread::IsCurrent() {
    return mailbox->mainThread == std::this_thread::get_id();
}

std::uint64_t MainThread::NextOrder() {
    return ++mailbox->lastOrder;
}

void MainThread::Post(Action action) {
    Post(std::move(action), NextOrder());
}

void MainThread::Post(Action action, std::uint64_t order) {
    Mailbox& box = *mailbox;
    const std::scoped_lock lock(box.mutex);
    box.letters.push_back({order, std::move(action)});
    box.arrived.notify_one();
}

void MainThread::RunPosted() {
    Mailbox& box = *mailbox;
    std::unique_lock lock(box.mutex);
    if (box.letters.empty()) return;
    // Taking the whole batch means that what these actions post waits for the next call.
    auto letters = std::exchange(box.letters, {});
    lock.unlock();
    // Orders 5 and 6 run as 5, 6 even if 6 was posted first. Equal orders keep the order of
    // posting.
    std::ranges::stable_sort(letters, {}, &Mailbox::Letter::order);
    for (const Mailbox::Letter& letter : letters) Guard("MainThread::Post()", letter.action);
}

struct Context::Queue {
    void Drain(const Context& context) {
        currentStrand = &context;
        while (const auto job = Next()) Guard("Context::Post()", *job);
        currentStrand = nullptr;
    }

    std::optional<Action> Next() {
        const std::scoped_lock lock(mutex);
        // Cleared under the same lock that finds the queue empty. A job posted just after sees
        // false and schedules a new drain, so none is left behind and no two drains overlap.
        draining = !jobs.empty();
        if (!draining) return std::nullopt;
        Action job = std::move(jobs.front());
        jobs.pop_front();
        return job;
    }

    std::mutex mutex;
    std::deque<Action> jobs;
    bool draining = false;
};

Context Context::Main() {
    Context context;
    context.isMain = true;
    return context;
}

Context Context::Pool() {
    return {};
}

Context Context::Strand() {
    Context context;
    context.queue = std::make_shared<Queue>();
    return context;
}

Context Context::Current() {
    // Tested first, because a strand's job runs on a pool thread and would otherwise be taken for
    // plain pool work.
    if (currentStrand) return *currentStrand;
    return MainThread::IsCurrent() ? Main() : Pool();
}

void Context::Post(Action job) const {
    if (isMain) return MainThread::Post(std::move(job));
    if (!queue) return ThreadPool::Run(std::move(job));
    {
        const std::scoped_lock lock(queue->mutex);
        queue->jobs.push_back(std::move(job));
        if (std::exchange(queue->draining, true)) return;
    }
    // Dropped unrun at shutdown, it lets go of the jobs, which may hold the strand's own owner.
    const std::shared_ptr<Context> context(new Context(*this), [](Context* copy) {
        // This also runs after an ordinary drain, when another thread may already have posted more
        // jobs for a new one. Emptying the queue then would lose them.
        if (Runtime::IsQuitting())
            while (copy->queue->Next()) {
            }
        delete copy;
    });
    const Action drain = [context] { context->queue->Drain(*context); };
    Clock::IsStepped() ? pool->RunWhenSettling(drain) : pool->Run(drain);
}

void ThreadPool::Run(Action job) {
    pool->Run(std::move(job));
}

void ThreadPool::Run(Action job, Action continuation) {
    // The order is taken here, in the caller, and not when the job ends. The job's captures are
    // released on the pool thread before the continuation is posted.
    Run([job = std::move(job), continuation = std::move(continuation), order = MainThread::NextOrder()]() mutable {
        Guard("ThreadPool::Run()", job);
        job = nullptr;
        MainThread::Post(std::move(continuation), order);
    });
}

bool ThreadPool::Sleep(Seconds duration, const Cancellation& cancellation) {
    return pool->Sleep(duration, cancellation);
}

void Background::AddPoller(Delegate<bool()> poll) {
    const std::scoped_lock lock(workers->mutex);
    workers->pollers.push_back(std::move(poll));
}

void Background::OnShutdown(Action join) {
    const std::scoped_lock lock(workers->mutex);
    workers->shutdown.Add(join);
}

bool Background::Pump() {
    bool progressed = pool.IfCreated() && pool->Settle();
    if (!Clock::IsStepped()) return progressed;
    // By index: a poller may add another.
    for (std::size_t index = 0; const auto poll = workers->PollerAt(index); ++index) {
        Guard("Background::Pump()", [&] { progressed |= (*poll)(); });
    }
    return progressed;
}

// Under a stepped clock time moves only on passes with no progress and no letters, so a job that
// sleeps one second takes about 60 idle passes. Called from a posted action, it leaves the rest of
// that action's batch waiting until it returns.
void Background::WaitUntil(FunctionRef<bool()> done) {
    while (!done()) {
        const bool progressed = Clock::IsStepped() && Pump();
        Mailbox& box = *mailbox;
        std::unique_lock lock(box.mutex);
        if (!Clock::IsStepped()) box.arrived.wait_for(lock, 2ms, [&] { return !box.letters.empty(); });
        const bool isIdle = !progressed && box.letters.empty();
        lock.unlock();
        if (isIdle) Clock::Advance(kBlockedStep);
        MainThread::RunPosted();
        ClockTimer::RunDue();
    }
}

void Background::Shutdown() {
    // The pool goes first, so that no job is still adding pollers or posting while the rest is
    // taken down.
    pool->Join();
    workers->shutdown.Raise();
    workers->shutdown.Clear();
    workers->pollers.clear();
    std::unique_lock lock(mailbox->mutex);
    const auto dropped = std::exchange(mailbox->letters, {});
    // Needed before the function ends: `dropped` is destroyed before `lock`, and its destructors
    // would otherwise run with the mailbox locked.
    lock.unlock();
}

}  // namespace Kiln
