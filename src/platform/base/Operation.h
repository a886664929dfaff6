#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Task.h"

namespace Kiln {

enum class OperationStatus { Processing, Succeeded, Failed };

/// Base of work that takes frames and has progress: a load, a download. Held by `shared_ptr`, and awaited as such.
/// Main thread only.
class Operation : public Owner {
public:
    OperationStatus Status() const { return status; }
    bool IsDone() const { return status != OperationStatus::Processing; }
    bool Succeeded() const { return status == OperationStatus::Succeeded; }
    float Progress() const { return progress; }  ///< 0 to 1.
    const std::string& Error() const { return error; }

    /// Called when the operation ends, or at once if it has.
    void WhenDone(const Action& callback);

protected:
    void SetProgress(float fraction) { progress = fraction; }

    /// The first of these ends the operation, and calls back and continues its waiters inside the call.
    void Succeed();
    void Fail(std::string reason);

    /// Fails it without calling anyone back; routines that wait for it end.
    void Abandon(std::string reason);

private:
    friend struct OperationAwaiter;
    void Finish(OperationStatus outcome);

    OperationStatus status = OperationStatus::Processing;
    float progress = 0;
    bool abandoned = false;
    std::string error;
    std::vector<Action> callbacks;
    std::vector<Resumer> waiters;
};

struct OperationAwaiter {
    bool await_ready() const { return !operation || (operation->IsDone() && !operation->abandoned); }
    void await_suspend(std::coroutine_handle<> waiting) const;
    void await_resume() const {}
    std::shared_ptr<Operation> operation;
};

template <std::derived_from<Operation> T>
OperationAwaiter operator co_await(std::shared_ptr<T> operation) {
    return {std::move(operation)};
}

}  // namespace Kiln
