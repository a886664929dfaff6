/*
 * Ends an operation once: whichever of `Succeed`, `Fail` and `Abandon` comes first sets the
 * status, and later calls return without effect.
 */
#include "platform/base/Operation.h"

#include "platform/base/Guard.h"

namespace Kiln {

void Operation::WhenDone(const Action& callback) {
    // An abandoned operation counts as done, yet its late callbacks are dropped like the earlier
    // ones.
    if (!IsDone()) {
        callbacks.push_back(callback);
    } else if (!abandoned) {
        Guard("Operation callback", callback);
    }
}

void Operation::Succeed() {
    if (IsDone()) return;
    progress = 1;
    Finish(OperationStatus::Succeeded);
}

void Operation::Fail(std::string reason) {
    if (IsDone()) return;
    error = std::move(reason);
    Finish(OperationStatus::Failed);
}

void Operation::Abandon(std::string reason) {
    if (IsDone()) return;
    abandoned = true;
    status = OperationStatus::Failed;
    error = std::move(reason);
    const auto dropped = std::exchange(callbacks, {});
    for (const Resumer& waiter : std::exchange(waiters, {})) waiter.Abandon();
}

void Operation::Finish(OperationStatus outcome) {
    // Set before the callbacks, so that a `WhenDone` from inside one runs at once instead of
    // joining a list already taken.
    status = outcome;
    // Taken first: a callback may let go of this operation.
    const auto waiting = std::exchange(waiters, {});
    for (const Action& callback : std::exchange(callbacks, {})) Guard("Operation callback", callback);
    for (const Resumer& waiter : waiting) waiter.Resume();
}

void OperationAwaiter::await_suspend(std::coroutine_handle<> waiting) const {
    const Resumer resumer(waiting);
    // `await_ready` is false for an abandoned operation, so that its awaiter comes here and is
    // abandoned too, rather than continuing as if the work had ended normally.
    if (operation->abandoned) return resumer.Abandon();
    operation->waiters.push_back(resumer);
}

}  // namespace Kiln
