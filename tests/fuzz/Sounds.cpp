#include <cmath>

#include <fmt/format.h>

#include "fuzz/Fuzzer.h"
#include "pack/Synthesiser.h"
#include "platform/engine/audio/SoundData.h"

namespace Kiln::Testing {
namespace {

/// Short enough that no input decodes for long.
constexpr double kLongest = 2;

std::vector<float> Tone(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return samples;
}

/// An ID3v2.4 tag of `bytes` of padding.
std::string Id3Tag(size_t bytes) {
    std::string tag = "ID3\x04";
    tag += std::string(2, '\0');
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bytes >> shift) & 0x7f);
    return tag + std::string(bytes, '\0');
}

std::string LittleEndian(uint32_t value, int width) {
    std::string bytes;
    for (int at = 0; at < width; ++at) bytes += static_cast<char>(value >> (8 * at));
    return bytes;
}

/// `mp3` with junk in its middle, and after it the tags that may end a song: APE, Lyrics3 and ID3v1.
std::string DamagedAndTagged(const std::string& mp3) {
    const std::string apeItems(40, 'a');
    const std::string ape = apeItems + "APETAGEX" + LittleEndian(1000, 4) +
                            LittleEndian(static_cast<uint32_t>(apeItems.size() + 32), 4) + std::string(16, '\0');
    const std::string lyrics = "LYRICSBEGININD0000210LYR00005words";
    const std::string id3v1 = "TAG" + std::string(125, ' ');
    return mp3.substr(0, mp3.size() / 2) + std::string(1500, '\x5a') + mp3.substr(mp3.size() / 2) + ape + lyrics +
           fmt::format("{:06}LYRICS200", lyrics.size()) + id3v1;
}

/// A WAV whose samples are the MP3 frames `frames` of 44.1 kHz mono.
std::string InWav(const std::string& frames) {
    const auto number = LittleEndian;
    // The format tag of MPEG layer III, then its rates, alignment, and the layer's own fields.
    const std::string format = number(0x55, 2) + number(1, 2) + number(44100, 4) + number(4000, 4) + number(1, 2) +
                               number(0, 2) + number(12, 2) + number(1, 2) + number(2, 4) + number(104, 2) +
                               number(1, 2) + number(1393, 2);
    const std::string chunks = "WAVEfmt " + number(static_cast<uint32_t>(format.size()), 4) + format + "data" +
                               number(static_cast<uint32_t>(frames.size()), 4) + frames;
    return "RIFF" + number(static_cast<uint32_t>(chunks.size()), 4) + chunks;
}

class Sounds : public Fuzzer {
public:
    std::vector<std::string> Seeds() override {
        const std::vector<float> tone = Tone(0.3);
        const std::string mp3 = Pack::EncodeSound(tone, "mp3");
        return {mp3,
                Id3Tag(40) + mp3 + mp3,
                InWav(mp3 + mp3),
                DamagedAndTagged(mp3),
                Pack::EncodeSound(tone, "ogg"),
                Pack::EncodeSound(tone, "wav")};
    }

    bool Feed(const std::string& input) override {
        SoundData sound;
        try {
            sound = DecodeSound(input, kLongest);
        } catch (const std::runtime_error&) {
            return false;
        }
        Require(!sound.samples.empty(), "a sound holds samples");
        Require(sound.Frames() <= static_cast<size_t>(kLongest * kLimitFrequency), "a sound lasts within its limit");
        Require(sound.samples.capacity() == sound.samples.size(), "a sound keeps exactly its samples");
        return true;
    }
};

}  // namespace

std::unique_ptr<Fuzzer> Fuzzer::Create() {
    return std::make_unique<Sounds>();
}

}  // namespace Kiln::Testing

// sndfile leaves the Vorbis set-up of an Ogg whose headers it refuses, some 6 KB a file, out of reach of any caller.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
