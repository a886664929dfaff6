#pragma once

#include <list>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/Voice.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// Plays one clip, and any number of one-shots over it. Sound follows the real clock, not the time scale, stands
/// still while the app is in the background, and stops when the component is disabled.
class AudioSource final : public Component {
public:
    const Ref<AudioClip>& Clip() const { return clip; }

    /// Another clip stops the old one.
    void SetClip(const Ref<AudioClip>& value);

    bool IsLooping() const { return loop; }
    void SetLoop(bool value);

    /// 0 to 1. Volume and mute also apply to one-shots that are under way.
    float Volume() const { return volume; }
    void SetVolume(float value);
    bool IsMuted() const { return mute; }
    void SetMute(bool value);

    /// Whether enabling the component plays its clip. Off at first.
    void SetPlayOnEnable(bool value) { playOnEnable = value; }

    /// Resumes a paused clip; otherwise starts it, from the beginning or where `SetTime` said, after `delay`.
    /// Does nothing without a clip, or while disabled.
    void Play(Seconds delay = 0);
    void PlayOneShot(const Ref<AudioClip>& sound);

    /// These three cover the one-shots as well.
    void Stop();
    void Pause();
    void Resume();

    /// The clip or a one-shot sounds, or waits out its delay.
    bool IsPlaying() const;

    /// The position in the clip; of a stopped clip, where it will start.
    Seconds Time() const;
    void SetTime(Seconds value);

    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    bool IsUnderWay() const { return voice.IsPlaying() || voice.IsPaused(); }
    float Gain() const { return mute ? 0 : volume; }
    void ApplyGain();

    Ref<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnEnable = false;

    Seconds startTime = 0;
    Voice voice;
    std::list<Voice> oneShots;

    KILN_FIELDS(AudioSource, Component, clip, loop, volume, mute, playOnEnable)
};

}  // namespace Kiln
