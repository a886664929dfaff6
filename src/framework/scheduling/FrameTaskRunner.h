#pragma once

#include "framework/tree/TreeNodeMono.h"

namespace KavriFramework {

/// Hosts routines (`Instance()->StartRoutine`) and persistent objects for code that has no scene object of its own.
/// It outlives every game, so give a callback an owner that ends with what it belongs to.
class FrameTaskRunner : public TreeNodeMono {
public:
    static Ref<FrameTaskRunner> Instance() { return RootManager<FrameTaskRunner>(); }

    bool Init(const std::any& parameter) override;

    /// Waits `time` of scaled game time, then calls back.
    static Task<> DelayRun(Action callback, Seconds time);
    /// Waits that many frames, at least one.
    static Task<> DelayRunFrame(Action callback, int frame);
    static Task<> DelayRunNextFrame(Action callback);

    static Routine StartDelayRun(Action callback, Seconds time);
    static Routine StartDelayRunFrame(Action callback, int frame);
    static Routine StartDelayRunNextFrame(Action callback);
};

}  // namespace KavriFramework
