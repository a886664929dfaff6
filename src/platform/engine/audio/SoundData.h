#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Delegate.h"

namespace Kiln {

/// Decoded sound: interleaved 16-bit samples of one or two channels.
struct SoundData {
    std::vector<int16_t> samples;
    int channels = 1;
    int frequency = 44100;

    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

/// How long a sound may last, in seconds, by what it is for. A limit counts frames at `kLimitFrequency`, so a file at a
/// higher rate may be correspondingly shorter, and a sound takes no more memory than the limit says at that rate.
inline constexpr int kLimitFrequency = 48000;
/// A postcard's snippet is a song's refrain, some 15 to 30 seconds: 11 MB of 48 kHz stereo at most.
inline constexpr double kLongestSnippet = 60;
/// The songs that levels are built from run up to about seven minutes: 92 MB of 48 kHz stereo at most.
inline constexpr double kLongestSong = 8 * 60;
/// Sounds of the module's own content packages.
inline constexpr double kLongestSound = kLongestSong;

/// Decodes MP3, Ogg or WAV (of samples or of MP3 frames), told apart by content, within `longest` seconds; what it
/// gives holds exactly the samples decoded. A header that states a length longer than `longest` (an Ogg or WAV header,
/// an MP3's table of frames) is refused before anything is decoded. An Ogg or WAV header states the exact length, which
/// is reserved once; an MP3's frames are counted first, whatever its table says, and that is reserved, so a sound peaks
/// at about its samples. A damaged MP3 keeps what decodes of it, and ends where its frames end, before any tags or
/// junk that follow them. Nothing is written to standard error. Any thread. Throws std::runtime_error for other
/// formats, for a damaged Ogg or WAV, for a sound from which nothing decodes, and for one that decodes to more than
/// `longest` or than its header states.
SoundData DecodeSound(std::string_view encoded, double longest = kLongestSound);

/// The seam for tests: told of each sound that `DecodeSound` has decoded, before it is returned, on the thread that
/// decoded it.
void SetSoundHook(Delegate<void(const SoundData&)> hook);

}  // namespace Kiln
