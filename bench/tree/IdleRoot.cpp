/*
 * Checks that an idle tree root with 50 registered timers allocates nothing over 1,000 frames.
 * Time comes from SteppedTime, which moves by a sixtieth of a second before each frame, so the
 * simulated time does not depend on the speed of the machine.
 */
#include "framework/scheduling/TimerManager.h"
#include "framework/tree/TreeNodeRoot.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "support/Report.h"
#include "support/TempFolder.h"

using namespace KavriFramework;

namespace {

class SteppedTime final : public TimeSource {
public:
    Seconds Monotonic() const override { return now; }
    std::int64_t WallMs() const override { return 0; }
    void Advance(Seconds step) override { now += step; }

private:
    Seconds now = 0;
};

}  // namespace

int main() {
    // Declared before the runtime, which holds its address, so that it outlives it.
    SteppedTime time;
    const Runtime runtime({.persistentFolder = std::filesystem::temp_directory_path() / "kiln-bench-idle-root",
                           .builtInFolder = Kiln::Testing::BuildFolder() / "content/builtin",
                           .timeSource = &time});
    RegisterEngine();
    RegisterFramework();
    ITreeNodeExtend::Create<TreeNodeRoot>(nullptr);

    int fired = 0;
    for (int timer = 0; timer < 50; ++timer) TimerManager::Register(std::to_string(timer), 0.1, [&] { ++fired; });
    const auto runFrames = [&] {
        for (int frame = 0; frame < 1000; ++frame) {
            time.Advance(1.0 / 60);
            FrameLoop::RunFrame();
        }
    };
    // A first pass of 1,000 frames, about 16.7 simulated seconds, lets buffers grow before
    // allocations are counted. The reset after it keeps its timer calls out of the note.
    runFrames();
    fired = 0;

    const double allocations = Bench::AllocationsOf(runFrames);
    Bench::AtMost("Allocations in 1,000 frames of the idle root with 50 timers", allocations, 0, "",
                  fmt::format("{} timer calls", fired));
}
