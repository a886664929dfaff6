/*
 * Plays a main voice and, beside it, one-shot voices that may overlap. Volume, mute, pause and
 * stop reach them all, while looping and seeking concern the main voice alone. `startTime` keeps
 * the position for the next Play while the main voice is not under way.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

namespace Kiln {

void AudioSource::SetClip(const Ref<AudioClip>& value) {
    if (clip == value) return;
    voice.Stop();
    startTime = 0;
    clip = value;
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    voice.SetLoop(loop);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    voice.SetGain(Gain());
    for (Voice& shot : oneShots) shot.SetGain(Gain());
}

void AudioSource::Play(Seconds delay) {
    if (!clip || !IsActiveAndEnabled()) return;
    // A paused voice goes on from where it stands, which must be read before Stop. Otherwise
    // `startTime` applies, for this one start.
    const Seconds from = voice.IsPaused() ? voice.Position() : startTime;
    startTime = 0;
    voice.Stop();
    voice.SetLoop(loop);
    voice.SetGain(Gain());
    voice.Start(clip, from, delay);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& sound) {
    if (!sound || !IsActiveAndEnabled()) return;
    // Voices without a clip are cleared out here, so the list does not grow with every shot.
    oneShots.remove_if([](const Voice& shot) { return !shot.Clip(); });
    Voice& shot = oneShots.emplace_back();
    shot.SetGain(Gain());
    shot.Start(sound, 0, 0);
}

void AudioSource::Stop() {
    voice.Stop();
    oneShots.clear();
    startTime = 0;
}

void AudioSource::Pause() {
    voice.Pause();
    for (Voice& shot : oneShots) shot.Pause();
}

void AudioSource::Resume() {
    voice.Resume();
    for (Voice& shot : oneShots) shot.Resume();
}

bool AudioSource::IsPlaying() const {
    return voice.IsPlaying() || std::ranges::any_of(oneShots, &Voice::IsPlaying);
}

Seconds AudioSource::Time() const {
    return IsUnderWay() ? voice.Position() : startTime;
}

void AudioSource::SetTime(Seconds value) {
    if (IsUnderWay()) {
        voice.Seek(value);
    } else {
        // Without a clip the range is empty and the start stays 0.
        startTime = std::clamp(value, 0.0, clip ? clip->Length() : 0.0);
    }
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

}  // namespace Kiln
