#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Clock.h"

namespace Kiln {

class SoundDevice;
struct SoundData;

/// A sound that a device is playing; it falls silent with this handle, which must not outlive the device.
class SoundChannel {
public:
    SoundChannel() = default;
    SoundChannel(SoundDevice& device, unsigned source) : device(&device), source(source) {}
    SoundChannel(SoundChannel&& other) noexcept : device(std::exchange(other.device, nullptr)), source(other.source) {}
    SoundChannel& operator=(SoundChannel other) noexcept;
    ~SoundChannel();

    void SetGain(float gain);

private:
    SoundDevice* device = nullptr;
    unsigned source = 0;
};

/// The sound card, or its twin that mixes into memory in step with the `Clock`.
class SoundDevice {
public:
    static constexpr int kLoopbackFrequency = 44100;

    /// Null when the machine has none.
    static std::unique_ptr<SoundDevice> OpenCard();
    static std::unique_ptr<SoundDevice> OpenLoopback();
    ~SoundDevice();

    /// Silent when the device has no channel left.
    SoundChannel Play(const SoundData& sound, Seconds from, bool loop, float gain);

    /// Frees the device's copy of a sound that no channel plays any more.
    void Forget(const SoundData& sound);

    /// What a loopback device has mixed up to now, in mono.
    std::vector<float> TakeMix();

private:
    friend class SoundChannel;
    struct Handles;

    SoundDevice(std::unique_ptr<Handles> handles, bool isLoopback);
    unsigned BufferOf(const SoundData& sound);

    /// Mixes the time that has passed, so that the change about to be made is heard from now on.
    void CatchUp();

    std::unique_ptr<Handles> handles;
    std::unordered_map<const SoundData*, unsigned> buffers;
    bool isLoopback;
    Seconds mixedUntil;
    std::vector<float> mix;
};

}  // namespace Kiln
