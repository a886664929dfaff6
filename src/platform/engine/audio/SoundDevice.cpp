/*
 * Plays decoded sounds through OpenAL, either on the default card or on a loopback device that
 * renders into `mix` as the clock advances. Each `SoundData` is uploaded once, under its address,
 * and shared by the sources that `Play` creates; the returned `SoundChannel` owns its source.
 * Starting a sound, changing a gain and deleting a source call `CatchUp` first, so that the time
 * already passed is rendered with the state it had.
 */
#include "platform/engine/audio/SoundDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "platform/engine/audio/SoundData.h"

namespace Kiln {

struct SoundDevice::Handles {
    static std::unique_ptr<Handles> Adopt(ALCdevice* device, const ALCint* attributes) {
        if (!device) return nullptr;
        auto handles = std::make_unique<Handles>();
        // From here on the handles own the device, so if the context fails, their destructor
        // closes it.
        handles->device = device;
        handles->context = alcCreateContext(device, attributes);
        if (!handles->context || !alcMakeContextCurrent(handles->context)) return nullptr;
        return handles;
    }

    ~Handles() {
        if (context) {
            // OpenAL does not destroy a current context, and the device can close only once its
            // contexts are gone.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

SoundChannel& SoundChannel::operator=(SoundChannel other) noexcept {
    // The swap hands the old source to `other`, whose destructor deletes it, so assigning `{}`
    // silences a channel.
    std::swap(device, other.device);
    std::swap(source, other.source);
    return *this;
}

SoundChannel::~SoundChannel() {
    if (!device) return;
    device->CatchUp();
    alDeleteSources(1, &source);
}

void SoundChannel::SetGain(float gain) {
    if (!device) return;
    device->CatchUp();
    alSourcef(source, AL_GAIN, gain);
}

std::unique_ptr<SoundDevice> SoundDevice::OpenCard() {
    auto handles = Handles::Adopt(alcOpenDevice(nullptr), nullptr);
    return std::unique_ptr<SoundDevice>(handles ? new SoundDevice(std::move(handles), false) : nullptr);
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback() {
    const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                             ALC_MONO_SOFT,
                             ALC_FORMAT_TYPE_SOFT,
                             ALC_FLOAT_SOFT,
                             ALC_FREQUENCY,
                             kLoopbackFrequency,
                             0};
    auto handles = Handles::Adopt(alcLoopbackOpenDeviceSOFT(nullptr), format);
    return std::unique_ptr<SoundDevice>(handles ? new SoundDevice(std::move(handles), true) : nullptr);
}

SoundDevice::SoundDevice(std::unique_ptr<Handles> handles, bool isLoopback)
    : handles(std::move(handles)), isLoopback(isLoopback), mixedUntil(Clock::Now()) {}

SoundDevice::~SoundDevice() {
    // The buffers go while the context still exists; `handles` is destroyed after this body.
    for (const auto& [sound, buffer] : buffers) alDeleteBuffers(1, &buffer);
}

SoundChannel SoundDevice::Play(const SoundData& sound, Seconds from, bool loop, float gain) {
    CatchUp();
    const ALuint buffer = BufferOf(sound);
    ALuint source = 0;
    alGenSources(1, &source);
    // When no source is left the name stays 0, and the caller gets an empty channel that ignores
    // every call.
    if (!alIsSource(source)) return {};

    // The offset must lie inside the buffer: in a 2 s sound at 44100 Hz, `from` = 2 gives frame
    // 88200, which is cut to 88199.
    const size_t frame = std::min(static_cast<size_t>(from * sound.frequency), sound.Frames() - 1);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_LOOPING, loop);
    alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
    return {*this, source};
}

unsigned SoundDevice::BufferOf(const SoundData& sound) {
    // The key is the address, so a sound must stay in place until `Forget`; another one at the
    // same address would get the old buffer.
    const auto [entry, isNew] = buffers.try_emplace(&sound);
    if (isNew) {
        alGenBuffers(1, &entry->second);
        alBufferData(entry->second, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.frequency);
    }
    return entry->second;
}

void SoundDevice::Forget(const SoundData& sound) {
    // A sound that was never played has no entry, and nothing happens.
    if (auto entry = buffers.extract(&sound)) alDeleteBuffers(1, &entry.mapped());
}

std::vector<float> SoundDevice::TakeMix() {
    CatchUp();
    return std::exchange(mix, {});
}

void SoundDevice::CatchUp() {
    if (!isLoopback) return;
    const auto frames = static_cast<ALCsizei>((Clock::Now() - mixedUntil) * kLoopbackFrequency);
    if (frames <= 0) return;
    mix.resize(mix.size() + frames);
    alcRenderSamplesSOFT(handles->device, mix.data() + mix.size() - frames, frames);
    // Advances by the whole frames rendered, not to the present, so fractions are not lost: 0.0001
    // s is 4.41 frames, of which 4 are mixed and 0.41 waits for the next call.
    mixedUntil += static_cast<Seconds>(frames) / kLoopbackFrequency;
}

}  // namespace Kiln
