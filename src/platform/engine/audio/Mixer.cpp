/*
 * Keeps one output device for the registered voices and a clock that stands still while the app is
 * paused. Starting or stopping a recording drops the device; that, like a change of pause, ends
 * with `MirrorAll`.
 */
#include "platform/engine/audio/Mixer.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/Voice.h"

namespace Kiln {

Mixer& Mixer::Instance() {
    static PerModule<Mixer> mixer;
    return *mixer;
}

Mixer::Mixer() {
    FrameLoop::PauseChanged().Add({this, &Mixer::SetSuspended});
    SetSuspended(FrameLoop::IsPaused());
}

void Mixer::StartRecording() {
    CloseDevice();
    device = SoundDevice::OpenLoopback();
    MirrorAll();
}

std::vector<float> Mixer::StopRecording() {
    std::vector<float> mix = device ? device->TakeMix() : std::vector<float>();
    CloseDevice();
    MirrorAll();
    return mix;
}

Seconds Mixer::Now() const {
    // Paused at 10 s and resumed at 15 s, the first pause gives 10 throughout, then 11 at clock
    // time 16.
    return (suspendedAt ? *suspendedAt : Clock::Now()) - suspendedTotal;
}

SoundDevice* Mixer::Device() {
    // A failed search is not repeated until `CloseDevice` clears the flag.
    if (!device && !hasSoughtCard && Runtime::Options().audio == AudioOutput::Device) {
        hasSoughtCard = true;
        device = SoundDevice::OpenCard();
        if (!device) Log::Warning("There is no sound card; the module stays silent.");
    }
    return device.get();
}

void Mixer::Forget(const AudioClip& clip) {
    // Walks a copy, so stopping a voice may change `voices`.
    for (Voice* voice : std::vector(voices)) {
        if (voice->Clip().Get() == &clip) voice->Stop();
    }
    if (device) device->Forget(clip.Sound());
}

void Mixer::SetSuspended(bool suspended) {
    // A repeated pause must not move its start, nor a stray resume read an empty `suspendedAt`.
    if (suspended == IsSuspended()) return;
    if (suspended) {
        suspendedAt = Clock::Now();
    } else {
        suspendedTotal += Clock::Now() - *suspendedAt;
        suspendedAt.reset();
    }
    MirrorAll();
}

void Mixer::CloseDevice() {
    // Voices let go of their channels while the device still exists.
    for (Voice* voice : voices) voice->ReleaseChannel();
    device.reset();
    hasSoughtCard = false;
}

void Mixer::MirrorAll() {
    for (Voice* voice : voices) voice->Mirror();
}

}  // namespace Kiln
