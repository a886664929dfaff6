#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/base/Task.h"

namespace Kiln {

/// A one-shot result that routines can await: the bridge from a callback to a `Task`. Copies share the result.
/// Main thread only.
template <class T = std::monostate>
class Completion {
public:
    /// Continues the waiting routines inside this call. False when it had ended already.
    bool Set(T result = T()) const {
        if (IsDone()) return false;
        state->result.emplace(std::move(result));
        for (const Resumer& waiter : std::exchange(state->waiters, {})) waiter.Resume();
        return true;
    }

    /// Ends the routines that wait, or will wait, for it.
    void Cancel() const {
        if (IsDone()) return;
        state->cancelled = true;
        for (const Resumer& waiter : std::exchange(state->waiters, {})) waiter.Abandon();
    }

    bool IsDone() const { return state->result.has_value() || state->cancelled; }

    bool await_ready() const { return state->result.has_value(); }
    void await_suspend(std::coroutine_handle<> waiting) const {
        const Resumer resumer(waiting);
        if (state->cancelled) return resumer.Abandon();
        state->waiters.push_back(resumer);
    }
    T await_resume() const { return *state->result; }

private:
    struct State {
        std::optional<T> result;
        bool cancelled = false;
        std::vector<Resumer> waiters;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Kiln
