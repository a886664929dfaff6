/*
 * Measures whether idle scene objects cost frame time, by timing the same 1,000 frames with 100
 * objects and then with 10,000, and checks that such frames allocate nothing on this thread.
 */
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneObject.h"
#include "support/Report.h"

using namespace Kiln;

namespace {

class Idle : public Component {};

void AddIdleObjects(int count) {
    while (count-- > 0) SceneObject::Create("idle")->AddComponent<Idle>();
    // One frame runs here so that first-frame work on the new objects stays out of the timings.
    FrameLoop::RunFrame();
}

void RunFrames() {
    for (int frame = 0; frame < 1000; ++frame) FrameLoop::RunFrame();
}

}  // namespace

int main() {
    const Runtime runtime({});
    RegisterEngine();
    AddIdleObjects(100);
    const double few = Bench::MedianSeconds(101, RunFrames);
    AddIdleObjects(9900);
    const double many = Bench::MedianSeconds(101, RunFrames);
    // A sample covers 1,000 frames, so seconds times 1,000 are microseconds per frame: 0.002 s
    // gives 2 us.
    Bench::AtMost("Frame with 10,000 idle scene objects / with 100", many / few, 1.2, "x",
                  fmt::format("{:.2f} us", many * 1000));
    Bench::AtMost("Allocations in 1,000 such frames", Bench::AllocationsOf(RunFrames), 0, "");
}
