#pragma once

#include <atomic>

#include "framework/tree/TreeNode.h"
#include "platform/base/Threads.h"

namespace KavriFramework {

class TaskData;
using TaskDataPtr = std::shared_ptr<TaskData>;

/// Runs on a pool thread. What it returns goes to the result callback; if it throws, that is logged and its argument
/// goes there instead.
using AsyncRunEvent = Delegate<TaskDataPtr(const TaskDataPtr&)>;
using TaskResultEvent = Delegate<void(const TaskDataPtr&)>;
using TaskListResultEvent = Delegate<void(const std::vector<TaskDataPtr>&)>;
/// Takes a percentage.
using TaskProgressEvent = Delegate<void(int)>;

/// What a worker, its starter and its result callback share. The worker has it to itself until the result callback.
class TaskData {
public:
    explicit TaskData(std::any param = {}, TaskResultEvent doResultEvent = {}, TaskProgressEvent progress = {});
    TaskData(std::any param, TaskResultEvent doResultEvent, TaskProgressEvent progress, std::string name);

    const std::any& GetParam() const { return param; }
    void SetParam(std::any value) { param = std::move(value); }
    const std::any& GetResult() const { return result; }
    void SetResult(std::any value) { result = std::move(value); }

    /// `T()` when the value is absent or not exactly a `T`.
    template <class T>
    T GetParamSafe() const {
        return ValueOrDefault<T>(param);
    }
    template <class T>
    T GetResultSafe() const {
        return ValueOrDefault<T>(result);
    }

    /// Reports how far the present step is, as a share of all steps.
    void ReportProcess(int percent) const;
    std::string ToString() const;

    TaskResultEvent DoResultEvent;
    /// Shared by all tasks of one run. A function that has begun ends early only by watching it.
    Cancellation Cancel;
    std::string Name;
    std::atomic<int> FinishCount = 0;
    std::atomic<int> Count = 1;

private:
    template <class T>
    static T ValueOrDefault(const std::any& value) {
        const T* held = std::any_cast<T>(&value);
        return held ? *held : T();
    }

    std::any param;
    std::any result;
    TaskProgressEvent progress;
};

/// Runs functions on the pool. Results come back through the root's run-once queue, and progress on the context that
/// started the work. Disposing it, as leaving a game does, cancels all that has not finished. Any thread.
class TaskManager : public TreeNode<TaskManager> {
public:
    TaskManager();

    static Ref<TaskManager> Instance() { return RootManager<TaskManager>(); }

    bool Init(const std::any& parameter) override;
    bool Dispose(bool isForceClearAll) override;
    std::string ToString() const;

    void RunTask(Action action, std::string name = {});
    /// Gives `data` a new `Cancel`.
    void RunTask(AsyncRunEvent asyncRunEvent, TaskDataPtr data);
    void RunTask2(AsyncRunEvent asyncRunEvent, std::any param = {}, TaskResultEvent doResultEvent = {},
                  TaskProgressEvent progressEvent = {}, std::string name = {});

    /// One after another on one worker; each function's result is the next one's parameter.
    void RunTaskSequence(std::vector<AsyncRunEvent> asyncRunEventList, std::any param = {},
                         TaskResultEvent doResultEvent = {}, TaskProgressEvent progressEvent = {},
                         std::string name = {});
    /// The same on the calling thread.
    void RunTaskSequenceSync(const std::vector<AsyncRunEvent>& asyncRunEventList, const TaskDataPtr& data);

    /// Side by side; the results arrive together, in the order of the functions.
    void RunTaskList(std::vector<AsyncRunEvent> asyncRunEventList, std::vector<std::any> paramList = {},
                     TaskListResultEvent doResultEvent = {}, TaskProgressEvent progressEvent = {},
                     std::string name = {});

    /// A sink for any thread, which passes each report on to the calling thread's context.
    static TaskProgressEvent GetProgressByEvent(TaskProgressEvent progressEvent);
    static void CallResultEventByMainThread(TaskResultEvent doResultEvent, TaskDataPtr result);
    static void CallResultEventByMainThread(TaskListResultEvent doResultEvent, std::vector<TaskDataPtr> result);

    /// The list of unfinished tasks, whose cancellations a dispose triggers. `AddTask` returns the entry's number.
    std::uint64_t AddTask(const Cancellation& cancel);
    void RemoveTask(std::uint64_t task);
    void RemoveCompleteOrCancelTask();

    static void Log(std::string_view msg);
    static void LogError(std::string_view error);

private:
    class TaskList;

    /// The manager's text form, from a worker that may outlast it.
    static std::string TextOf(TaskList& list);
    /// Runs `job` on the pool unless it is cancelled first. It is listed until it ends; `then` follows, once it is no
    /// longer listed.
    void Start(const Cancellation& cancel, Action job, Action then = {});

    /// Shared with the workers, which may outlast the node.
    std::shared_ptr<TaskList> taskList;
};

}  // namespace KavriFramework
