#pragma once

#include <string>
#include <string_view>

#include "platform/base/Clock.h"
#include "platform/base/Object.h"
#include "platform/engine/audio/SoundData.h"

namespace Kiln {

/// A sound in memory. Destroying it stops whatever plays it. Main thread only.
class AudioClip final : public Object {
public:
    /// For a long sound, run `DecodeSound` on the pool and create the clip from its result.
    static Ref<AudioClip> Create(std::string name, SoundData sound);

    /// From the bytes of an MP3, Ogg or WAV file. Throws as `DecodeSound` does.
    static Ref<AudioClip> Decode(std::string name, std::string_view encoded);

    AudioClip(std::string name, SoundData sound) : name(std::move(name)), sound(std::move(sound)) {}

    const std::string& Name() const { return name; }
    Seconds Length() const { return static_cast<Seconds>(sound.Frames()) / sound.frequency; }
    int Frequency() const { return sound.frequency; }
    const SoundData& Sound() const { return sound; }

protected:
    void OnTearDown() override;

private:
    std::string name;
    SoundData sound;
};

}  // namespace Kiln
