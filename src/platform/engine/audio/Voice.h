#pragma once

#include "platform/base/Clock.h"
#include "platform/engine/audio/SoundDevice.h"

namespace Kiln {

class AudioClip;

/// One playback of a clip. Its position follows the clock, with or without a device; a device only mirrors it.
class Voice final : public Owner {
public:
    ~Voice() override { Stop(); }

    void Start(const Ref<AudioClip>& sound, Seconds from, Seconds delay);
    void Stop();
    void Pause();
    void Resume();
    void Seek(Seconds to);
    void SetLoop(bool value);
    void SetGain(float value);

    /// True during a start delay as well.
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    Seconds Position() const;
    const Ref<AudioClip>& Clip() const { return clip; }

    /// Makes the device agree with this voice, after a change of either.
    void Mirror();
    void ReleaseChannel() { channel = {}; }

private:
    /// The position before looping or ending; less than `origin` during a start delay.
    Seconds Travelled() const;

    /// Restates the timeline from now, so that it can be changed from here on.
    void Rebase();

    Ref<AudioClip> clip;  ///< Empty while stopped.
    Seconds origin = 0;   ///< The position at `since`.
    Seconds since = 0;    ///< Mixer time.
    Seconds pausedAt = 0;
    float gain = 1;
    bool loop = false;
    bool paused = false;
    SoundChannel channel;
    ClockTimer wake;
};

}  // namespace Kiln
