#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Kiln {

/// Decoded sound: interleaved 16-bit samples of one or two channels.
struct SoundData {
    std::vector<int16_t> samples;
    int channels = 1;
    int frequency = 44100;

    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

/// The most samples that one sound may decode to: a quarter of an hour of 48 kHz stereo.
inline constexpr size_t kMaxSoundSamples = size_t{15} * 60 * 48000 * 2;

/// Decodes MP3, Ogg or WAV, told apart by content. Any thread.
/// Throws std::runtime_error for other formats and for a damaged, empty or oversized sound.
SoundData DecodeSound(std::string_view encoded, size_t maxSamples = kMaxSoundSamples);

}  // namespace Kiln
