#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/audio/SoundDevice.h"

namespace Kiln {

class AudioClip;
class Voice;

/// Where all voices meet. It does no work per frame, and opens the sound card only for the first sound.
/// Main thread only.
class Mixer final : public Owner {
public:
    static Mixer& Instance();

    Mixer();

    /// Sends the mix into memory until `StopRecording`. Outside a recording a module without a card mixes nothing.
    void StartRecording();

    /// Mono, at `SoundDevice::kLoopbackFrequency`.
    std::vector<float> StopRecording();

    /// The clock, less the time that the app has spent in the background, where nothing sounds.
    Seconds Now() const;
    bool IsSuspended() const { return suspendedAt.has_value(); }

    /// Null when there is nothing to sound on.
    SoundDevice* Device();

    void Add(Voice& voice) { voices.push_back(&voice); }
    void Remove(Voice& voice) { std::erase(voices, &voice); }

    /// Stops the clip's voices and frees what the device holds of it.
    void Forget(const AudioClip& clip);

private:
    void SetSuspended(bool suspended);
    void CloseDevice();
    void MirrorAll();

    std::vector<Voice*> voices;
    std::unique_ptr<SoundDevice> device;
    bool hasSoughtCard = false;
    std::optional<Seconds> suspendedAt;
    Seconds suspendedTotal = 0;
};

}  // namespace Kiln
