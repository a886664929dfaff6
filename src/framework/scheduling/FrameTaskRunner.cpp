#include "framework/scheduling/FrameTaskRunner.h"

namespace KavriFramework {
namespace {

Routine StartOnRunner(Task<> task) {
    const Ref<FrameTaskRunner> runner = FrameTaskRunner::Instance();
    return runner ? runner->StartRoutine(std::move(task)) : Routine();
}

}  // namespace

bool FrameTaskRunner::Init(const std::any& parameter) {
    DisposeOrder = EITreeNodeDisposeOrder::FrameTaskRunner;
    return TreeNodeMono::Init(parameter);
}

Task<> FrameTaskRunner::DelayRun(Action callback, Seconds time) {
    co_await Wait(time);
    callback();
}

Task<> FrameTaskRunner::DelayRunFrame(Action callback, int frame) {
    co_await WaitFrames(frame);
    callback();
}

Task<> FrameTaskRunner::DelayRunNextFrame(Action callback) {
    return DelayRunFrame(std::move(callback), 1);
}

Routine FrameTaskRunner::StartDelayRun(Action callback, Seconds time) {
    return StartOnRunner(DelayRun(std::move(callback), time));
}

Routine FrameTaskRunner::StartDelayRunFrame(Action callback, int frame) {
    return StartOnRunner(DelayRunFrame(std::move(callback), frame));
}

Routine FrameTaskRunner::StartDelayRunNextFrame(Action callback) {
    return StartOnRunner(DelayRunNextFrame(std::move(callback)));
}

}  // namespace KavriFramework
