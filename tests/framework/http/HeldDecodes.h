#pragma once

#include <atomic>

#include "platform/base/Threads.h"
#include "platform/engine/audio/SoundData.h"
#include "platform/engine/render/Bitmap.h"

namespace KavriFramework {

/// Holds the decodes of one picture and one sound that nothing else makes, so that a test can act while they are on the
/// pool.
class HeldDecodes {
public:
    /// The size of the held picture.
    static constexpr PictureSize kPictureSize{31, 3};
    /// The frames of the held sound (`HttpClientTest::Wave`).
    static constexpr size_t kSoundFrames = 4;

    /// A picture whose decode is held.
    static std::string Picture() {
        return EncodePng(Bitmap(kPictureSize.width, kPictureSize.height, {255, 0, 0, 255}));
    }

    /// Holds the decode of the picture as soon as its bitmap is made, or of the sound once decoded, until it is
    /// released: on the clock, which goes on meanwhile as it does for any pool job that waits. A decode on the main
    /// thread is noted and not held, since that would hold the frames as well.
    HeldDecodes() {
        SetPictureHook([this](PictureEvent event, PictureSize size) {
            if (event == PictureEvent::Made && size == kPictureSize) Hold();
        });
        SetSoundHook([this](const SoundData& sound) {
            if (sound.Frames() == kSoundFrames) Hold();
        });
    }
    HeldDecodes(const HeldDecodes&) = delete;
    HeldDecodes& operator=(const HeldDecodes&) = delete;
    ~HeldDecodes() {
        Release();
        SetPictureHook(nullptr);
        SetSoundHook(nullptr);
    }

    bool IsHeld() const { return held; }
    bool WasOnMainThread() const { return onMainThread; }
    void Release() const { release.Cancel(); }

private:
    /// Longer than any test runs.
    static constexpr Seconds kLongestHold = 3600;

    void Hold() {
        if (Kiln::MainThread::IsCurrent()) {
            onMainThread = true;
            return;
        }
        held = true;
        Kiln::ThreadPool::Sleep(kLongestHold, release);
    }

    std::atomic<bool> held = false;
    std::atomic<bool> onMainThread = false;
    Kiln::Cancellation release;
};

}  // namespace KavriFramework
