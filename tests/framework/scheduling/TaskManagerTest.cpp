/*
 * Checks that work given to the task manager runs off the main thread and reports back on it. The
 * tests cover a single function, a chain that passes each result on as the next parameter, and a
 * list whose items are collected in order. The fixture's callbacks store what arrives, and the
 * tests run frames until the results are in.
 */
#include "framework/scheduling/TaskManager.h"

#include <latch>

#include "framework/FrameworkTest.h"

namespace KavriFramework {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::StartsWith;

// Without a parameter GetParamSafe gives 0, so the result is then 1.
TaskDataPtr AddOne(const TaskDataPtr& data) {
    EXPECT_FALSE(MainThread::IsCurrent());
    data->SetResult(data->GetParamSafe<int>() + 1);
    return data;
}

class WorkerTasks : public FrameworkTest {
protected:
    std::vector<int> reports;
    TaskDataPtr result;
    const TaskProgressEvent noteProgress = [this](int percent) { reports.push_back(percent); };
    // Runs on the main thread, as the check states, so result can be read by the tests without a
    // lock.
    const TaskResultEvent noteResult = [this](const TaskDataPtr& data) {
        EXPECT_TRUE(MainThread::IsCurrent());
        result = data;
    };
};

TEST_F(WorkerTasks, AFunctionThatThrowsStillCallsBackWithItsData) {
    TaskManager::Instance()->RunTask2([](const TaskDataPtr&) -> TaskDataPtr { throw std::runtime_error("boom"); }, 7,
                                      noteResult);
    ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
    // The task counts as finished despite the exception, and its data comes back with the
    // parameter but without a result.
    EXPECT_EQ(result->ToString(), "param=7 finishCount=1/1");
    EXPECT_EQ(TaskManager::Instance()->ToString(), "[TaskManager] taskListCount:0");
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("RunTask() call AsyncRunEvent error:boom\n")));
}

TEST_F(WorkerTasks, AChainFeedsEachResultToTheNextAndItsProgressEndsAt99) {
    TaskManager::Instance()->RunTaskSequence({AddOne, AddOne, AddOne}, 0, noteResult, noteProgress, "chain");
    Frames(2);
    ASSERT_TRUE(result);
    // The chain goes 0, 1, 2, 3, so the last step took 2 and gave 3. Each step adds a whole 33
    // percent, which is why progress ends at 99.
    EXPECT_EQ(result->ToString(), "Name=chain param=2 result=3 finishCount=3/3");
    EXPECT_THAT(reports, ElementsAre(33, 66, 99));
}

TEST_F(WorkerTasks, AListCallsBackOnceWithItsItemsInOrder) {
    const AsyncRunEvent reporting = [](const TaskDataPtr& data) {
        data->ReportProcess(100);
        return AddOne(data);
    };
    std::vector<int> results;
    const auto collect = [&](const std::vector<TaskDataPtr>& items) {
        for (const auto& item : items) results.push_back(item->GetResultSafe<int>());
    };
    // There are three functions but two parameters. The third gets none and gives 1.
    TaskManager::Instance()->RunTaskList({reporting, reporting, reporting}, {10, 20}, collect, noteProgress);
    Frames(2);
    EXPECT_THAT(results, ElementsAre(11, 21, 1));
    // Two of three items are 66.7 percent, which is reported as 67, unlike the 66 of a chain.
    EXPECT_THAT(reports, ElementsAre(33, 67, 100));
    // Up to two other tasks may still be running when this line is written, so the count is not
    // fixed.
    EXPECT_THAT(TakeLog(), Contains(ContainsRegex(R"(\[TaskManager\] taskListCount:[0-2] )"
                                                  R"(RunTaskList\(AsyncRunEvent=AsyncRunEvent )"
                                                  R"(data=param=20 result=21 finishCount=1/1\) end)")));

    // An item leaves the list before its line, which counts only the tasks still running.
    TaskManager::Instance()->RunTaskList({AddOne}, {5}, collect);
    Frames(2);
    EXPECT_THAT(TakeLog(), Contains(StartsWith("<color=purple>[TaskManager] taskListCount:0 RunTaskList("
                                               "AsyncRunEvent=AsyncRunEvent data=param=5 result=6 finishCount=1/1) "
                                               "end</color>")));
}

TEST_F(WorkerTasks, LeavingAGameStopsAChainAfterItsRunningStep) {
    std::latch begun(1);
    std::latch left(1);
    const AsyncRunEvent waiting = [&](const TaskDataPtr& data) {
        begun.count_down();
        left.wait();
        return data;
    };
    const AsyncRunEvent never = [](const TaskDataPtr& data) {
        ADD_FAILURE();
        return data;
    };
    TaskManager::Instance()->RunTaskSequence({waiting, never}, {}, noteResult);
    // The order matters: the first step must be running before the game is left, and must not end
    // until afterwards. Otherwise the chain could reach the second step or might never have begun.
    begun.wait();
    LeaveGame();
    left.count_down();
    Frames(3);
    EXPECT_FALSE(result);
}

TEST_F(WorkerTasks, ProgressRoundsTiesToEvenAndIsClamped) {
    TaskData data({}, {}, noteProgress);
    for (const int percent : {-1000, 250}) data.ReportProcess(percent);
    data.Count = 4;
    data.FinishCount = 1;
    for (const int percent : {10, 14}) data.ReportProcess(percent);
    // One finished step of four gives 25. The running step adds 10/4 = 2.5, rounded to 2, or 14/4
    // = 3.5, rounded to 4. Rounding the sum 27.5 instead would give 28.
    EXPECT_THAT(reports, ElementsAre(0, 100, 27, 29));
}

}  // namespace
}  // namespace KavriFramework
