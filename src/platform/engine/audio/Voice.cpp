/*
 * Computes a playback's position from mixer time, as `origin` plus the time since `since`, and
 * treats the sounding channel as a disposable copy. Operations that move the timeline change these
 * values first and then call `Mirror`, which drops the channel and timer and builds them anew from
 * the current state.
 */
#include "platform/engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/Mixer.h"

namespace Kiln {
namespace {

/// A sound card lags behind the clock, so a finished voice keeps its channel this much longer.
constexpr Seconds kTail = 0.25;

}  // namespace

void Voice::Start(const Ref<AudioClip>& sound, Seconds from, Seconds delay) {
    Stop();
    clip = sound;
    origin = std::clamp(from, 0.0, clip->Length());
    since = Mixer::Instance().Now() + std::max(delay, 0.0);
    Mixer::Instance().Add(*this);
    Mirror();
}

void Voice::Stop() {
    if (!clip) return;
    Mixer::Instance().Remove(*this);
    clip = nullptr;
    paused = false;
    channel = {};
    wake.Cancel();
}

void Voice::Pause() {
    if (!IsPlaying()) return;
    pausedAt = Mixer::Instance().Now();
    paused = true;
    Mirror();
}

void Voice::Resume() {
    if (!paused) return;
    // Moves the start by the length of the pause: started at 2, paused at 10 and resumed at 15,
    // `since` becomes 7, and the position is still 8.
    since += Mixer::Instance().Now() - pausedAt;
    paused = false;
    Mirror();
}

void Voice::Seek(Seconds to) {
    if (!clip) return;
    Rebase();
    origin = std::clamp(to, 0.0, clip->Length());
    Mirror();
}

void Voice::SetLoop(bool value) {
    if (loop == value) return;
    // A voice that has ended keeps its clip during the tail; without this stop, turning the loop
    // on would revive it.
    if (!IsPlaying() && !paused) Stop();
    if (clip) Rebase();
    loop = value;
    if (clip) Mirror();
}

void Voice::SetGain(float value) {
    gain = value;
    channel.SetGain(gain);
}

bool Voice::IsPlaying() const {
    return clip && !paused && (loop || Travelled() < clip->Length());
}

Seconds Voice::Position() const {
    if (!clip) return 0;
    const Seconds position = std::max(Travelled(), origin);
    return loop ? std::fmod(position, clip->Length()) : std::min(position, clip->Length());
}

Seconds Voice::Travelled() const {
    return origin + (paused ? pausedAt : Mixer::Instance().Now()) - since;
}

void Voice::Rebase() {
    origin = Position();
    // The later time wins, so a start delay still pending survives a seek.
    since = std::max(since, paused ? pausedAt : Mixer::Instance().Now());
}

void Voice::Mirror() {
    Mixer& mixer = Mixer::Instance();
    channel = {};
    wake.Cancel();
    if (paused || mixer.IsSuspended()) return;

    if (const Seconds delay = since - mixer.Now(); delay > 0) {
        // One timer serves both waits: it calls `Mirror` again when the delay is over, and that
        // call sets it to stop the voice.
        wake = ClockTimer::After(delay, {this, &Voice::Mirror});
        return;
    }
    if (SoundDevice* device = IsPlaying() ? mixer.Device() : nullptr) {
        channel = device->Play(clip->Sound(), Position(), loop, gain);
    }
    if (!loop) wake = ClockTimer::After(clip->Length() - Position() + kTail, {this, &Voice::Stop});
}

}  // namespace Kiln
