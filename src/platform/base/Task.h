#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Delegate.h"

namespace Kiln {

struct DueTimes;

struct RoutineState;

class TaskPromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return next; }
        void await_resume() const noexcept {}
        std::coroutine_handle<> next;
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept;
    void unhandled_exception() noexcept;
    void RethrowFailure() const;

    std::coroutine_handle<> continuation;
    std::exception_ptr failure;
};

template <class T>
struct TaskResult : TaskPromiseBase {
    void return_value(T result) { value.emplace(std::move(result)); }
    T Take() { return std::move(*value); }
    std::optional<T> value;
};

template <>
struct TaskResult<void> : TaskPromiseBase {
    void return_void() const {}
    void Take() const {}
};

/// A coroutine of the main thread. It does nothing until it is awaited by another, or started as a routine.
/// Take parameters by value, and never capture in a coroutine lambda.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : TaskResult<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle.promise().continuation = caller;
        return handle;
    }
    T await_resume() {
        handle.promise().RethrowFailure();
        return handle.promise().Take();
    }

private:
    friend struct RoutineState;
    explicit Task(std::coroutine_handle<promise_type> coroutine) : handle(coroutine) {}

    std::coroutine_handle<promise_type> handle;
};

/// Names a running task. Dropping the handle does not stop it.
class Routine {
public:
    Routine() = default;

    /// Runs `task` to its first wait. Prefer a host's `StartRoutine`: with a bare owner the routine is never resumed
    /// once that is gone, but its destructors may run only at shutdown. An escaping exception is logged.
    static Routine Start(Task<> task, Liveness owner = {});

    /// Destroys the task, running its destructors; a routine that is running ends at its next wait.
    void Stop() const;
    bool IsRunning() const;

    /// Another routine can wait until this one has ended or been stopped.
    struct Awaiter;
    Awaiter operator co_await() const;

    static void StopAll();

private:
    friend class RoutineSet;
    std::weak_ptr<RoutineState> state;
};

/// The routines of one host, which end with it.
class RoutineSet {
public:
    RoutineSet() = default;
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    ~RoutineSet() { StopAll(); }

    /// The routine belongs to the set from its first step on, so that step may destroy the host.
    Routine Start(Task<> task);
    void StopAll();

private:
    std::vector<Routine> routines;
};

/// What an awaiter keeps in order to continue the routine that it suspended. Harmless once that has been stopped.
class Resumer {
public:
    Resumer() = default;

    /// Call inside `await_suspend`.
    explicit Resumer(std::coroutine_handle<> waiting);

    /// Continues the routine inside this call. Only the first call counts.
    void Resume() const;

    /// Ends the routine instead, because what it waits for will never happen.
    void Abandon() const;

    bool IsWaiting() const;

private:
    friend struct FrameWait;
    bool HasLostOwner() const;

    std::weak_ptr<RoutineState> state;
    unsigned wait = 0;
};

struct Routine::Awaiter {
    bool await_ready() const { return !routine.IsRunning(); }
    void await_suspend(std::coroutine_handle<> waiting) const;
    void await_resume() const {}
    Routine routine;
};

/// A wait that the frame loop watches. Made by the functions below.
struct [[nodiscard]] FrameWait {
    enum class Kind { Frames, ScaledTime, RealTime, Condition, EndOfFrame };

    bool await_ready() const { return kind == Kind::Condition && condition(); }
    void await_suspend(std::coroutine_handle<> waiting) const;
    void await_resume() const {}

    /// Continues the routines whose wait is over.
    static void ResumeDue(bool endOfFrame);

    /// When the routines that wait for a time are due.
    static void AddDueTimes(DueTimes& due);

    Kind kind;
    double until = 0;
    Delegate<bool()> condition;
};

FrameWait NextFrame();
FrameWait WaitFrames(int count);  ///< At least one.
FrameWait EndOfFrame();           ///< After this frame has been drawn.
FrameWait Wait(Seconds scaled);   ///< At least until the next frame.
FrameWait WaitRealtime(Seconds real);

/// Tested at once and then each frame, only while the routine lives: it may capture the routine's locals and host.
FrameWait WaitUntil(Delegate<bool()> condition);

}  // namespace Kiln
