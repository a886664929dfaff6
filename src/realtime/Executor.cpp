#include "realtime/Executor.h"

namespace KavriFramework {

void Executor::Post(Kiln::Action work) const {
    strand.Post([cancellation = cancellation, work = std::move(work)] {
        if (!cancellation.IsCancelled()) work();
    });
}

void Executor::CancelAfter(int milliseconds) const {
    // Through the strand, so that what was posted before this call still runs.
    Kiln::ClockTimer::After(milliseconds / 1000.0, [executor = *this] {
        executor.Post([cancellation = executor.cancellation] { cancellation.Cancel(); });
    }).Detach();
}

}  // namespace KavriFramework
