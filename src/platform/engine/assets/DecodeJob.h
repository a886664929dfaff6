#pragma once

#include <atomic>
#include <functional>
#include <future>

#include "platform/engine/assets/AssetLoader.h"

namespace Kiln {

/// The decoding of one asset, done once, by whichever thread comes to it first: a pool thread, or the main thread when
/// it cannot wait for the next frame.
class DecodeJob {
public:
    explicit DecodeJob(std::function<AssetFactory()> decode) : decode(std::move(decode)) {}

    /// Any thread. Does nothing when another thread has begun.
    void Run();

    /// Main thread, once: decodes here unless a pool thread has begun, and then waits for that one.
    AssetFactory Take();

private:
    std::function<AssetFactory()> decode;
    std::atomic<bool> claimed = false;
    std::promise<AssetFactory> promise;
    std::future<AssetFactory> result = promise.get_future();
};

}  // namespace Kiln
