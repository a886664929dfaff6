/*
 * The first caller of Run claims the decoding; its result or exception reaches Take through the
 * future.
 */
#include "platform/engine/assets/DecodeJob.h"

namespace Kiln {

void DecodeJob::Run() {
    if (claimed.exchange(true)) return;
    try {
        promise.set_value(std::exchange(decode, nullptr)());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

AssetFactory DecodeJob::Take() {
    Run();
    return result.get();
}

}  // namespace Kiln
