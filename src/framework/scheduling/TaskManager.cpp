#include "framework/scheduling/TaskManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/extensions/DebugManager.h"
#include "framework/tree/TreeNodeRoot.h"

namespace KavriFramework {
namespace {

/// The text forms of the two delegate types: what a callback shows in a log line.
constexpr const char* kAsyncRunEventText = "AsyncRunEvent";
constexpr const char* kResultEventText = "TaskResultEvent";

/// Ties go to the even number.
std::int64_t RoundedShare(std::int64_t percent, int count) {
    return std::llrint(static_cast<float>(percent) / static_cast<float>(std::max(count, 1)));
}

int ClampPercent(std::int64_t percent) {
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

TaskDataPtr CallGuarded(std::string_view errorPrefix, const AsyncRunEvent& function, const TaskDataPtr& data) {
    TaskDataPtr result = data;
    if (function) DebugManager::Guarded(errorPrefix, [&] { result = function(data); });
    return result;
}

/// False when it was cancelled.
bool RunSequence(const std::vector<AsyncRunEvent>& functions, const TaskDataPtr& data) {
    data->Count = static_cast<int>(functions.size());
    for (const AsyncRunEvent& function : functions) {
        if (data->Cancel.IsCancelled()) return false;
        CallGuarded("[TaskManager] RunTaskSequenceSync() error:", function, data);
        data->ReportProcess(100);
        ++data->FinishCount;
        if (&function != &functions.back()) data->SetParam(data->GetResult());
    }
    return !functions.empty() && !data->Cancel.IsCancelled();
}

/// One `RunTaskList`.
class ListRun {
public:
    ListRun(std::size_t count, TaskProgressEvent progress) : percents(count), progress(std::move(progress)) {}

    /// Runs on the one context that the list's progress has.
    void FoldProgress(std::size_t index, int percent) {
        DebugManager::Guarded("RunTaskList() call progress error: ", [&] {
            TaskManager::Log(fmt::format("RunTaskList() progress:index={} {}->{}", index, percents[index], percent));
            percents[index] = percent;
            const int sum = std::reduce(percents.begin(), percents.end());
            progress(ClampPercent(RoundedShare(sum, static_cast<int>(percents.size()))));
        });
    }

    /// True for the last item to finish.
    bool FinishOne() { return ++finished == percents.size(); }

private:
    std::vector<int> percents;
    TaskProgressEvent progress;
    std::atomic<std::size_t> finished = 0;
};

/// The caller's context, made serial where it is not.
Context ProgressContext() {
    return MainThread::IsCurrent() ? Context::Main() : Context::Strand();
}

TaskProgressEvent PostingTo(const Context& context, TaskProgressEvent callback) {
    return [context, callback = std::move(callback)](int percent) {
        context.Post([callback, percent] { callback(percent); });
    };
}

}  // namespace

TaskData::TaskData(std::any param, TaskResultEvent doResultEvent, TaskProgressEvent progress)
    : TaskData(std::move(param), doResultEvent, std::move(progress), doResultEvent ? kResultEventText : "") {}

TaskData::TaskData(std::any param, TaskResultEvent doResultEvent, TaskProgressEvent progress, std::string name)
    : DoResultEvent(std::move(doResultEvent)),
      Name(std::move(name)),
      param(std::move(param)),
      progress(std::move(progress)) {}

void TaskData::ReportProcess(int percent) const {
    if (!progress) return;
    DebugManager::Guarded("ReportProcess() error: ", [&] {
        const int finishedShare = Count >= 2 ? FinishCount * 100 / Count : 0;
        const int value = ClampPercent(finishedShare + RoundedShare(percent, Count));
        TaskManager::Log(fmt::format("{} {}%", ToString(), value));
        progress(value);
    });
}

std::string TaskData::ToString() const {
    std::string text = Name.empty() ? "" : "Name=" + Name + " ";
    if (param.has_value()) text += "param=" + ToLogText(param) + " ";
    if (result.has_value()) text += "result=" + ToLogText(result) + " ";
    return text + fmt::format("finishCount={}/{}", FinishCount.load(), Count.load());
}

class TaskManager::TaskList {
public:
    struct Entry {
        Cancellation cancel;
        bool isRunning = false;
    };
    using Entries = std::map<std::uint64_t, Entry>;

    /// Calls `use` under the lock.
    template <class F>
    auto With(F use) {
        const std::lock_guard held(lock);
        return use(entries);
    }

    std::atomic<std::uint64_t> lastNumber = 0;

private:
    std::mutex lock;
    Entries entries;
};

TaskManager::TaskManager() : taskList(std::make_shared<TaskList>()) {}

bool TaskManager::Init(const std::any& parameter) {
    if (!TreeNode::Init(parameter)) return false;
    if (!MainThread::IsCurrent()) {
        LogError("[TaskManager] Init() fail:mainThread is null！");
        return false;
    }
    DisposeOrder = EITreeNodeDisposeOrder::TaskManager;
    return true;
}

bool TaskManager::Dispose(bool isForceClearAll) {
    Log(ToString() + " Dispose() start");
    for (const auto& [number, task] : taskList->With([](auto& entries) { return std::exchange(entries, {}); })) {
        task.cancel.Cancel();
        Log(ToString() + " Dispose() task cancel " + (task.isRunning ? "Running" : "WaitingToRun"));
    }
    return TreeNode::Dispose(isForceClearAll);
}

std::string TaskManager::ToString() const {
    return TextOf(*taskList);
}

std::string TaskManager::TextOf(TaskList& list) {
    return fmt::format("[TaskManager] taskListCount:{}", list.With([](auto& entries) { return entries.size(); }));
}

void TaskManager::RunTask(Action action, std::string name) {
    const auto function = [action = std::move(action)](const TaskDataPtr& data) {
        action();
        return data;
    };
    RunTask2(function, {}, {}, {}, std::move(name));
}

void TaskManager::RunTask2(AsyncRunEvent asyncRunEvent, std::any param, TaskResultEvent doResultEvent,
                           TaskProgressEvent progressEvent, std::string name) {
    RunTask(std::move(asyncRunEvent),
            std::make_shared<TaskData>(std::move(param), std::move(doResultEvent),
                                       GetProgressByEvent(std::move(progressEvent)), std::move(name)));
}

void TaskManager::RunTask(AsyncRunEvent asyncRunEvent, TaskDataPtr data) {
    data->Cancel = Cancellation();
    Start(data->Cancel, [function = std::move(asyncRunEvent), data] {
        TaskDataPtr result = CallGuarded("RunTask() call AsyncRunEvent error:", function, data);
        if (data->Cancel.IsCancelled()) return;
        ++data->FinishCount;
        CallResultEventByMainThread(data->DoResultEvent, std::move(result));
    });
}

void TaskManager::RunTaskSequence(std::vector<AsyncRunEvent> asyncRunEventList, std::any param,
                                  TaskResultEvent doResultEvent, TaskProgressEvent progressEvent, std::string name) {
    if (asyncRunEventList.empty()) return;
    const auto data = std::make_shared<TaskData>(std::move(param), std::move(doResultEvent),
                                                 GetProgressByEvent(std::move(progressEvent)), std::move(name));
    Start(data->Cancel, [functions = std::move(asyncRunEventList), data] {
        if (RunSequence(functions, data)) CallResultEventByMainThread(data->DoResultEvent, data);
    });
}

void TaskManager::RunTaskSequenceSync(const std::vector<AsyncRunEvent>& asyncRunEventList, const TaskDataPtr& data) {
    const std::uint64_t task = AddTask(data->Cancel);
    const std::shared_ptr<TaskList> list = taskList;
    if (RunSequence(asyncRunEventList, data)) CallResultEventByMainThread(data->DoResultEvent, data);
    list->With([&](auto& entries) { entries.erase(task); });
}

void TaskManager::RunTaskList(std::vector<AsyncRunEvent> asyncRunEventList, std::vector<std::any> paramList,
                              TaskListResultEvent doResultEvent, TaskProgressEvent progressEvent, std::string name) {
    paramList.resize(asyncRunEventList.size());
    const Cancellation cancel;
    const Context context = ProgressContext();
    const auto run = std::make_shared<ListRun>(paramList.size(), progressEvent);
    const auto items = std::make_shared<std::vector<TaskDataPtr>>();
    for (std::size_t i = 0; i < paramList.size(); ++i) {
        const auto fold = [run, i](int percent) { run->FoldProgress(i, percent); };
        items->push_back(std::make_shared<TaskData>(std::move(paramList[i]), nullptr,
                                                    progressEvent ? PostingTo(context, fold) : nullptr, name));
        items->back()->Cancel = cancel;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        Start(
            cancel,
            [function = asyncRunEventList[i], data = (*items)[i], items, run, doResultEvent, list = taskList] {
                CallGuarded("RunTaskList() call AsyncRunEvent error:", function, data);
                if (data->Cancel.IsCancelled()) return;
                data->FinishCount = 1;
                if (run->FinishOne()) CallResultEventByMainThread(doResultEvent, *items);
            },
            [data = (*items)[i], list = taskList] {
                if (data->FinishCount == 0) return;  // cancelled while its function ran
                Log(fmt::format("{} RunTaskList(AsyncRunEvent={} data={}) end", TextOf(*list), kAsyncRunEventText,
                                data->ToString()));
            });
    }
}

TaskProgressEvent TaskManager::GetProgressByEvent(TaskProgressEvent progressEvent) {
    return progressEvent ? PostingTo(ProgressContext(), std::move(progressEvent)) : nullptr;
}

void TaskManager::CallResultEventByMainThread(TaskResultEvent doResultEvent, TaskDataPtr result) {
    if (!doResultEvent || !Root()) return;
    TreeNodeRoot::AddCallRunOnceEventInMainThread([=] { doResultEvent(result); });
}

void TaskManager::CallResultEventByMainThread(TaskListResultEvent doResultEvent, std::vector<TaskDataPtr> result) {
    if (!doResultEvent || !Root()) return;
    TreeNodeRoot::AddCallRunOnceEventInMainThread([=] { doResultEvent(result); });
}

std::uint64_t TaskManager::AddTask(const Cancellation& cancel) {
    const std::uint64_t task = ++taskList->lastNumber;
    taskList->With([&](auto& entries) { entries[task] = {cancel}; });
    return task;
}

void TaskManager::RemoveTask(std::uint64_t task) {
    taskList->With([&](auto& entries) { entries.erase(task); });
}

void TaskManager::RemoveCompleteOrCancelTask() {
    taskList->With([](auto& entries) {
        std::erase_if(entries, [](const auto& entry) { return entry.second.cancel.IsCancelled(); });
    });
    Log(ToString() + " RemoveCompleteOrCancelTask() end");
}

void TaskManager::Start(const Cancellation& cancel, Action job, Action then) {
    ThreadPool::Run([list = taskList, task = AddTask(cancel), cancel, job = std::move(job), then = std::move(then)] {
        list->With([&](auto& entries) {
            if (const auto found = entries.find(task); found != entries.end()) found->second.isRunning = true;
        });
        const bool runs = !cancel.IsCancelled();
        if (runs) job();
        list->With([&](auto& entries) { entries.erase(task); });
        if (runs && then) then();
    });
}

void TaskManager::Log(std::string_view msg) {
    DebugManager::LogPurple(msg);
}

void TaskManager::LogError(std::string_view error) {
    DebugManager::LogError(error);
}

}  // namespace KavriFramework
