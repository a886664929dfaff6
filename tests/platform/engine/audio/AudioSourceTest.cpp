#include "platform/engine/audio/AudioSource.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <malloc.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "support/EngineTest.h"
#include "support/Hearing.h"

namespace Kiln::Testing {
namespace {

constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

class Sound : public EngineTest {
protected:
    void OnStart() override {
        EngineTest::OnStart();
        source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("scale", Tones({300, 500, 700}, 1)));
    }

    std::string Encoded(int format) { return Encoded(source->Clip()->Sound(), format); }

    std::string Encoded(const SoundData& sound, int format, std::optional<double> mp3Compression = {}) {
        SF_INFO info{.samplerate = sound.frequency, .channels = sound.channels, .format = format};
        SNDFILE* file = sf_open((folder / "sound").c_str(), SFM_WRITE, &info);
        if (mp3Compression) {
            int mode = SF_BITRATE_MODE_CONSTANT;
            sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
            sf_command(file, SFC_SET_COMPRESSION_LEVEL, &*mp3Compression, sizeof *mp3Compression);
        }
        // In pieces: the Ogg encoder fails on long ones.
        constexpr size_t kPiece = 1 << 14;
        for (size_t at = 0; at < sound.samples.size(); at += kPiece) {
            sf_write_short(file, sound.samples.data() + at,
                           static_cast<sf_count_t>(std::min(kPiece, sound.samples.size() - at)));
        }
        sf_close(file);
        return Files::Read(folder / "sound");
    }

    /// The frames that the header of `bytes` states.
    sf_count_t StatedFrames(const std::string& bytes) {
        Files::Write(folder / "stated", bytes);
        SF_INFO info{};
        SNDFILE* file = sf_open((folder / "stated").c_str(), SFM_READ, &info);
        sf_close(file);
        return info.frames;
    }

    Heard Listen(Seconds duration = 0.2) {
        return Hear([&] { RunFor(duration); });
    }

    Ref<AudioSource> source;
};

TEST_F(Sound, EveryFormatPlaysFromASeekPointAtItsPitch) {
    for (const std::string& bytes : {Encoded(kMp3), Encoded(kOgg), Encoded(kWav)}) {
        source->SetClip(AudioClip::Decode("song", bytes));
        EXPECT_NEAR(source->Clip()->Length(), 3, 0.06);
        source->SetTime(1.5);
        source->Play();
        const Heard heard = Listen(1);
        EXPECT_NEAR(heard.Between(0.05, 0.45).Pitch(), 500, 3);
        EXPECT_NEAR(heard.Between(0.55, 0.95).Pitch(), 700, 3);
        EXPECT_NEAR(heard.Level(), kToneLevel, 0.05);
        EXPECT_NEAR(source->Time(), 2.5, 0.02);
    }
}

TEST_F(Sound, DamagedForeignAndOversizedFilesAreRefused) {
    const std::string wav = Encoded(kWav);
    for (const std::string& bytes : {std::string(), std::string(500, 'x'), wav.substr(0, 44),
                                     Encoded(kOgg).substr(0, 200), Encoded(SF_FORMAT_AIFF | SF_FORMAT_PCM_16)}) {
        EXPECT_THROW(DecodeSound(bytes), std::runtime_error);
    }

    std::string boastful = wav;
    boastful.replace(40, 4, "\xf0\xff\xff\x7f");
    EXPECT_EQ(DecodeSound(boastful).Frames(), 66150U);
}

TEST_F(Sound, ASoundLongerThanItsUseIsRefusedAndOneWithinItTakesNoMoreThanItsLength) {
    constexpr int kFrequency = 8000;
    constexpr Seconds kSilence = kLongestSnippet + 5;
    const std::string silence = Encoded(
        {.samples = std::vector<int16_t>(static_cast<size_t>(kSilence * kFrequency)), .frequency = kFrequency}, kOgg);
    ASSERT_LT(silence.size(), 20'000U) << "a long silence is a small file";

    EXPECT_THROW(DecodeSound(silence, kLongestSnippet), std::runtime_error) << "as a postcard's snippet";
    const SoundData song = DecodeSound(silence, kLongestSong);
    EXPECT_NEAR(static_cast<double>(song.Frames()) / kFrequency, kSilence, 0.05);
    EXPECT_EQ(song.samples.capacity(), song.samples.size()) << "reserved once, from its header";
}

/// The bit rate of the first frame of an MPEG-1 layer III file.
int FirstFrameKilobits(const std::string& bytes) {
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfb");
    constexpr int kKilobits[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    return kKilobits[static_cast<unsigned char>(bytes[2]) >> 4];
}

/// Drops the first frame of an MPEG-1 layer III file where it holds the table of frames, whose length follows from its
/// bit rate; without it the length is estimated from the first frames.
std::string WithoutFrameTable(std::string bytes, int frequency) {
    if (bytes.find("Xing") > 200 && bytes.find("Info") > 200) return bytes;
    const bool isPadded = ((static_cast<unsigned char>(bytes[2]) >> 1) & 1) != 0;
    bytes.erase(0, 144'000 * FirstFrameKilobits(bytes) / frequency + (isPadded ? 1 : 0));
    EXPECT_GT(bytes.find("Xing"), 200U);
    EXPECT_GT(bytes.find("Info"), 200U);
    return bytes;
}

TEST_F(Sound, AVariableRateMp3WithoutAFrameTableIsJudgedByWhatItDecodesTo) {
    // Silence, then noise: the first frames are small, so a length estimated from them overstates it twice over.
    constexpr int kFrequency = 44100;
    constexpr Seconds kLength = 10;
    SoundData made{.samples = std::vector<int16_t>(static_cast<size_t>(kLength * kFrequency)), .frequency = kFrequency};
    uint32_t noise = 1;
    for (size_t i = made.samples.size() / 5; i < made.samples.size(); ++i) {
        noise = noise * 1103515245 + 12345;
        made.samples[i] = static_cast<int16_t>(static_cast<int>(noise >> 16) % 20000);
    }
    SF_INFO info{.samplerate = kFrequency, .channels = 1, .format = kMp3};
    SNDFILE* file = sf_open((folder / "vbr").c_str(), SFM_WRITE, &info);
    int mode = SF_BITRATE_MODE_VARIABLE;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    sf_write_short(file, made.samples.data(), std::ssize(made.samples));
    sf_close(file);
    ASSERT_NE(Files::Read(folder / "vbr").find("Xing"), std::string::npos);
    const std::string bytes = WithoutFrameTable(Files::Read(folder / "vbr"), kFrequency);

    constexpr Seconds kLimit = 1.5 * kLength;
    const SoundData sound = DecodeSound(bytes, kLimit);
    EXPECT_NEAR(static_cast<double>(sound.Frames()) / kFrequency, kLength, 0.05);
    EXPECT_EQ(sound.samples.capacity(), sound.samples.size());
    EXPECT_THROW(DecodeSound(bytes, kLength - 1), std::runtime_error) << "what it decodes to counts";
}

TEST_F(Sound, AnMp3OfTwoBitRatesDecodesToItsRealLengthAndKeepsNoMoreThanItsSamples) {
    // A minute at the lowest rate and a few seconds at the highest: a length estimated from the first frame's rate and
    // the file's size is half again too long one way round, and a sixth of the truth the other.
    constexpr int kFrequency = 44100;
    const auto part = [&](Seconds seconds, double compression) {
        const SoundData silence{.samples = std::vector<int16_t>(static_cast<size_t>(seconds * kFrequency)),
                                .frequency = kFrequency};
        return WithoutFrameTable(Encoded(silence, kMp3, compression), kFrequency);
    };
    const std::string slow = part(60, 1);
    const std::string fast = part(4, 0);
    ASSERT_EQ(std::pair(FirstFrameKilobits(slow), FirstFrameKilobits(fast)), std::pair(32, 320));

    for (const auto& [bytes, statedSeconds] : {std::pair(slow + fast, 101), std::pair(fast + slow, 10)}) {
        ASSERT_NEAR(static_cast<double>(StatedFrames(bytes)) / kFrequency, statedSeconds, 1);
        const SoundData sound = DecodeSound(bytes, kLongestSong);
        EXPECT_NEAR(static_cast<double>(sound.Frames()) / kFrequency, 64, 0.1) << statedSeconds;
        EXPECT_EQ(sound.samples.capacity(), sound.samples.size()) << statedSeconds;
        EXPECT_THROW(DecodeSound(bytes, kLongestSnippet), std::runtime_error) << statedSeconds;
    }
}

/// An ID3v2.4 tag of `bytes` of padding.
std::string Id3Tag(size_t bytes) {
    std::string tag = "ID3\x04";
    tag += std::string(2, '\0');
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bytes >> shift) & 0x7f);
    return tag + std::string(bytes, '\0');
}

/// The MP3 `bytes` whose table of frames says it has `frames` of them.
std::string StatingFrames(std::string bytes, uint32_t frames) {
    const size_t table = bytes.find("Xing");
    EXPECT_LT(table, 200U);
    for (int at = 0; at < 4; ++at) bytes[table + 8 + at] = static_cast<char>(frames >> (24 - 8 * at));
    return bytes;
}

long StatusKb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return 0;
}

// The address sanitizer keeps freed memory for a while, so that a peak of what frees and takes again is seen only in
// other builds.
#if __has_feature(address_sanitizer)
constexpr bool kFreedMemoryStays = true;
#else
constexpr bool kFreedMemoryStays = false;
#endif

/// The growth of the peak resident memory while `work` runs, in bytes. Free heap goes back to the system first, so
/// that what the work takes counts even where it reuses freed memory.
size_t PeakGrowthOf(const std::function<void()>& work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    work();
    return static_cast<size_t>(std::max(StatusKb("VmHWM:") - before, 0L)) * 1024;
}

/// What `action` writes on standard error.
std::string ErrorOutputOf(const Path& file, const std::function<void()>& action) {
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, STDERR_FILENO);
    close(capture);
    action();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    return Files::Read(file);
}

/// The Ogg `bytes` whose last page says that the sound ends at `frames`. A page's checksum covers the page with the
/// checksum's own place zeroed.
std::string EndingAt(std::string bytes, uint64_t frames) {
    const size_t page = bytes.rfind("OggS");
    for (int at = 0; at < 8; ++at) bytes[page + 6 + at] = static_cast<char>(frames >> (8 * at));
    const auto segments = static_cast<unsigned char>(bytes[page + 26]);
    size_t length = 27 + segments;
    for (size_t segment = 0; segment < segments; ++segment) {
        length += static_cast<unsigned char>(bytes[page + 27 + segment]);
    }
    bytes.replace(page + 22, 4, 4, '\0');
    uint32_t checksum = 0;
    for (const char byte : std::string_view(bytes).substr(page, length)) {
        checksum ^= uint32_t{static_cast<unsigned char>(byte)} << 24;
        for (int bit = 0; bit < 8; ++bit) checksum = (checksum << 1) ^ ((checksum >> 31) != 0 ? 0x04c11db7 : 0);
    }
    for (int at = 0; at < 4; ++at) bytes[page + 22 + at] = static_cast<char>(checksum >> (8 * at));
    return bytes;
}

/// `seconds` of a steady tone at `frequency`, the same in every channel.
SoundData Tone(Seconds seconds, int frequency, int channels = 1) {
    SoundData tone{.samples = std::vector<int16_t>(static_cast<size_t>(seconds * frequency) * channels),
                   .channels = channels,
                   .frequency = frequency};
    for (size_t i = 0; i < tone.samples.size(); ++i) {
        const size_t frame = i / channels;
        tone.samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(frame) * 0.05));
    }
    return tone;
}

TEST_F(Sound, AnMp3AfterALargeTagDecodesWithoutHoldingTheTag) {
    const std::string tagged = Id3Tag(15 << 20) + Encoded(kMp3);
    SoundData sound;
    const size_t peak = PeakGrowthOf([&] { sound = DecodeSound(tagged, kLongestSnippet); });
    EXPECT_NEAR(static_cast<double>(sound.Frames()) / sound.frequency, 3, 0.06);
    EXPECT_LT(peak, 4U << 20) << "the tag takes 15 MB";
}

TEST_F(Sound, AnMp3WhoseTableMisstatesItEitherWayPeaksAtItsSamples) {
    constexpr int kFrequency = 44100;
    constexpr Seconds kPart = 10;
    const SoundData tone = Tone(kPart, kFrequency);
    const std::string part = Encoded(tone, kMp3);
    std::string repeated;
    for (int copy = 0; copy < 12; ++copy) repeated += part;
    const auto parts = static_cast<uint32_t>(std::lround(kPart * kFrequency / 1152));

    // The first table states a twelfth of what the file holds, or else four times it.
    for (const auto& [bytes, seconds] :
         {std::pair(repeated, 12 * kPart), std::pair(StatingFrames(part, 4 * parts), kPart)}) {
        SoundData sound;
        const size_t peak = PeakGrowthOf([&] { sound = DecodeSound(bytes, kLongestSong); });
        EXPECT_NEAR(static_cast<double>(sound.Frames()) / kFrequency, seconds, 1);
        EXPECT_EQ(sound.samples.capacity(), sound.samples.size());
        EXPECT_LT(static_cast<double>(peak), 1.25 * static_cast<double>(sound.samples.size() * sizeof(int16_t)))
            << seconds;
    }
}

TEST_F(Sound, AnOggWhoseHeaderOverstatesItPeaksAtItsSamples) {
    constexpr int kFrequency = 44100;
    constexpr Seconds kLength = 60;
    const SoundData tone = Tone(kLength, kFrequency);
    const std::string overstated = EndingAt(Encoded(tone, kOgg), 4 * kLength * kFrequency);
    ASSERT_EQ(StatedFrames(overstated), 4 * kLength * kFrequency);

    SoundData sound;
    const size_t peak = PeakGrowthOf([&] { sound = DecodeSound(overstated, kLongestSong); });
    EXPECT_NEAR(static_cast<double>(sound.Frames()) / kFrequency, kLength, 0.05);
    EXPECT_EQ(sound.samples.capacity(), sound.samples.size());
    if (!kFreedMemoryStays) {
        EXPECT_LT(static_cast<double>(peak), 1.25 * static_cast<double>(sound.samples.size() * sizeof(int16_t)));
    }
}

TEST_F(Sound, AnMp3WhoseTableStatesMoreThanItsUseAllowsIsRefusedFromTheTable) {
    const std::string scale = Encoded(kMp3);
    const std::string boastful = StatingFrames(scale, static_cast<uint32_t>(2 * 60 * 22050 / 576));
    EXPECT_THROW(DecodeSound(boastful, kLongestSnippet), std::runtime_error) << "it states two minutes";
    EXPECT_NEAR(static_cast<double>(DecodeSound(boastful, kLongestSong).Frames()) / 22050, 3, 0.06)
        << "what it holds counts within the limit";
    EXPECT_NEAR(static_cast<double>(DecodeSound(scale, kLongestSnippet).Frames()) / 22050, 3, 0.06);
}

/// A WAV whose samples are the MP3 frames `frames` of 22.05 kHz mono.
std::string InWav(const std::string& frames) {
    const auto number = [](uint32_t value, int width) {
        std::string bytes;
        for (int at = 0; at < width; ++at) bytes += static_cast<char>(value >> (8 * at));
        return bytes;
    };
    // The format tag of MPEG layer III, then its rates, alignment, and the layer's own fields.
    const std::string format = number(0x55, 2) + number(1, 2) + number(22050, 4) + number(4000, 4) + number(1, 2) +
                               number(0, 2) + number(12, 2) + number(1, 2) + number(2, 4) + number(209, 2) +
                               number(1, 2) + number(1393, 2);
    const std::string chunks = "WAVEfmt " + number(static_cast<uint32_t>(format.size()), 4) + format + "data" +
                               number(static_cast<uint32_t>(frames.size()), 4) + frames;
    return "RIFF" + number(static_cast<uint32_t>(chunks.size()), 4) + chunks;
}

TEST_F(Sound, AnMp3WhoseTableIsWrongLeavesStandardErrorAloneAndTellsTheLog) {
    const std::string part = Encoded(kMp3);
    std::string repeated;
    for (int copy = 0; copy < 4; ++copy) repeated += part;
    for (const std::string& bytes : {repeated, InWav(repeated)}) {
        std::string logged;
        const Log::Listener listener = [&logged](const LogEntry& entry) { logged += entry.message; };
        Log::AddListener(listener);
        SoundData sound;
        EXPECT_EQ(ErrorOutputOf(folder / "stderr", [&] { sound = DecodeSound(bytes); }), "");
        Log::RemoveListener(listener);
        EXPECT_EQ(sound.Frames(), 270054U);
        EXPECT_THAT(logged, testing::HasSubstr("table of frames states 66150 samples a channel, and it holds 270054"));
    }
}

/// `count` bytes of a seeded chance, as in a picture or a damaged stretch of a file.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 chance(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(chance());
    return bytes;
}

std::string LittleEndian(uint32_t value) {
    std::string bytes;
    for (int at = 0; at < 4; ++at) bytes += static_cast<char>(value >> (8 * at));
    return bytes;
}

/// An APE tag of one cover picture: version 2, with a header and a footer, or version 1, with only the footer.
std::string ApeTag(const std::string& picture, int version = 2) {
    const std::string item = LittleEndian(static_cast<uint32_t>(picture.size())) + LittleEndian(2) +
                             std::string("Cover Art (Front)\0", 18) + picture;
    constexpr uint32_t kHasHeader = 1U << 31, kIsHeader = 1U << 29;
    const auto frame = [&](uint32_t flags) {
        return "APETAGEX" + LittleEndian(version * 1000) + LittleEndian(static_cast<uint32_t>(item.size() + 32)) +
               LittleEndian(1) + LittleEndian(flags) + std::string(8, '\0');
    };
    if (version == 1) return item + frame(0);
    return frame(kHasHeader | kIsHeader) + item + frame(kHasHeader);
}

std::string Id3v1Tag() {
    std::string tag = "TAG" + std::string("Bicycle") + std::string(118, '\0');
    tag.back() = '\x0c';
    return tag;
}

std::string Lyrics3Tag(int version) {
    const std::string lyrics = "[00:01]The wheels go round";
    if (version == 1) return "LYRICSBEGIN" + lyrics + "LYRICSEND";
    const std::string fields = fmt::format("LYRICSBEGININD0000210LYR{:05}{}", lyrics.size(), lyrics);
    return fields + fmt::format("{:06}LYRICS200", fields.size());
}

TEST_F(Sound, AnMp3EndsWhereItsFramesEndWhateverTagsOrPaddingFollowThem) {
    const std::string song = Encoded(Tone(10, 44100, 2), kMp3);
    const SoundData clean = DecodeSound(song);
    ASSERT_NEAR(static_cast<double>(clean.Frames()) / clean.frequency, 10, 0.06);
    // A tag may hold any bytes, and some pass for frames of the song's own format. The decoder itself passes over an
    // APE tag that has a header, but not over one without.
    const std::string passingForFrames = song.substr(song.size() / 2, 16 << 10);
    for (const auto& [name, tail] : {
             std::pair("an ID3v1 tag", Id3v1Tag()),
             std::pair("an APE tag of 4 KB", ApeTag(RandomBytes(4 << 10, 11))),
             std::pair("an APE tag of 2 MB", ApeTag(RandomBytes(2 << 20, 12))),
             std::pair("an APE tag of version 1", ApeTag(passingForFrames, 1)),
             std::pair("an APE tag, Lyrics3 and ID3v1", ApeTag(passingForFrames, 1) + Lyrics3Tag(2) + Id3v1Tag()),
             std::pair("an APE tag, Lyrics3 of version 1 and ID3v1",
                       ApeTag(passingForFrames, 1) + Lyrics3Tag(1) + Id3v1Tag()),
             std::pair("2 KB of zeros", std::string(2048, '\0')),
         }) {
        const SoundData sound = DecodeSound(song + tail, kLongestSnippet);
        EXPECT_EQ(sound.samples, clean.samples) << name;
        EXPECT_EQ(sound.samples.capacity(), sound.samples.size()) << name;
    }
    // Junk passes for frames as well, of the song's own format or another, and for a song that ends later, which the
    // decoder would take to trim the song's encoder silence at other places.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EXPECT_EQ(DecodeSound(song + RandomBytes(2048, seed)).samples, clean.samples) << "2 KB of junk, seed " << seed;
    }
    EXPECT_THROW(DecodeSound(ApeTag(RandomBytes(4 << 10, 13)) + Id3v1Tag()), std::runtime_error)
        << "a tag alone holds no sound";
}

TEST_F(Sound, AnMp3DamagedInItsMiddleResyncsPastTheDamageAndPeaksAtWhatItKeeps) {
    constexpr int kFrequency = 44100;
    const std::string song = Encoded(Tone(12, kFrequency), kMp3);
    const size_t whole = DecodeSound(song).Frames();
    // Frames of another file, of another rate and channels, spliced in; loud, so that it has large frames.
    SoundData loud = Tone(1, 48000, 2);
    for (int16_t& sample : loud.samples) sample = static_cast<int16_t>(sample * 4);
    const std::string other = Encoded(loud, kMp3);

    for (const auto& [name, junk] :
         {std::pair("800 bytes of junk", RandomBytes(800, 1)), std::pair("1,500 bytes of junk", RandomBytes(1500, 2)),
          std::pair("a sector of zeros", std::string(4096, '\0')),
          std::pair("frames of another format", other.substr(other.size() / 2, 3000))}) {
        const std::string damaged = song.substr(0, song.size() / 2) + junk + song.substr(song.size() / 2);
        SoundData sound;
        const size_t peak = PeakGrowthOf([&] { sound = DecodeSound(damaged, kLongestSong); });
        EXPECT_NEAR(static_cast<double>(sound.Frames()), static_cast<double>(whole), 0.25 * kFrequency) << name;
        EXPECT_LE(sound.Frames(), whole) << name << ": what decodes in another format is left out";
        EXPECT_EQ(sound.samples.capacity(), sound.samples.size()) << name;
        if (!kFreedMemoryStays) {
            EXPECT_LT(static_cast<double>(peak), 1.25 * static_cast<double>(sound.samples.size() * sizeof(int16_t)))
                << name;
        }
    }
}

TEST_F(Sound, AnMp3DamagedBeyondResyncKeepsWhatItDecodedBeforeTheDamage) {
    const std::string song = Encoded(Tones({300, 500, 700, 400}, 1), kMp3);
    const std::string before = song.substr(0, song.size() / 2);
    const size_t cut = DecodeSound(before).Frames();
    const SoundData sound = DecodeSound(before + std::string(100'000, '\0') + song.substr(song.size() / 2));
    // The frame that the damage cuts decodes whole or not at all: 576 samples at this rate.
    EXPECT_NEAR(static_cast<double>(sound.Frames()), static_cast<double>(cut), 576) << "as a file cut at the damage";
    EXPECT_EQ(sound.samples.capacity(), sound.samples.size());
}

TEST_F(Sound, AnMp3WhoseFramesCountPastItsUseIsRefusedBeforeItDecodes) {
    // Its table states a twelfth of what it holds, which is within the use; its frames count past it.
    const std::string part = Encoded(Tones({300, 500, 700, 400, 600, 800, 350, 450, 550, 650}, 1), kMp3);
    std::string repeated;
    for (int copy = 0; copy < 12; ++copy) repeated += part;
    const size_t peak = PeakGrowthOf([&] { EXPECT_THROW(DecodeSound(repeated, kLongestSnippet), std::runtime_error); });
    if (!kFreedMemoryStays) EXPECT_LT(peak, 1U << 20) << "decoding the minute that the use allows takes 2.6 MB";
}

TEST_F(Sound, VolumeAndMuteAreHeardAtOnceAndOneShotsLieOverTheClip) {
    source->Play();
    const Heard heard = Hear([&] {
        source->SetVolume(0.5f);
        RunFor(0.2);
        source->SetMute(true);
        RunFor(0.2);
        source->SetMute(false);
        source->PlayOneShot(AudioClip::Create("tap", Tones({1000}, 0.2)));
        RunFor(0.5);
    });
    EXPECT_NEAR(heard.Between(0.05, 0.2).Level(), 0.25, 0.02);
    EXPECT_LT(heard.Between(0.27, 0.4).Level(), 0.001);
    EXPECT_NEAR(heard.Between(0.47, 0.6).Level(), 0.35, 0.02);
    EXPECT_NEAR(heard.Between(0.7, 0.9).Level(), 0.25, 0.02);
}

TEST_F(Sound, TheClockKeepsThePositionWhetherOrNotTheMachineHasACard) {
    options.audio = AudioOutput::Device;
    Restart();
    source->SetMute(true);
    source->Play();
    RunFor(1);
    EXPECT_NEAR(source->Time(), 1, 0.02);
}

TEST_F(Sound, WithoutADeviceClipsEndAndLoopWithTheClock) {
    source->Play();
    RunFor(2.9);
    EXPECT_TRUE(source->IsPlaying());
    RunFor(0.2);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Advance(3 * 3600 + 1.2);
    EXPECT_NEAR(Listen().Pitch(), 500, 3);
    source->SetLoop(false);
    RunFor(1.4);
    EXPECT_TRUE(source->IsPlaying());
    RunFor(0.3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Sound, PausesAndTheBackgroundKeepThePositionAndTheDelay) {
    source->Play(0.5);
    EXPECT_LT(Listen().Level(), 0.001);
    source->Pause();
    Advance(10);
    source->Resume();
    const Heard heard = Listen(0.6);
    EXPECT_LT(heard.Between(0, 0.25).Level(), 0.001);
    EXPECT_NEAR(heard.Between(0.35, 0.6).Pitch(), 300, 3);

    const Seconds before = source->Time();
    FrameLoop::SetPaused(true);
    EXPECT_LT(Listen(1).Level(), 0.001);
    FrameLoop::SetPaused(false);
    source->Pause();
    EXPECT_LT(Listen().Level(), 0.001);
    source->Play();
    EXPECT_NEAR(source->Time(), before, 1e-6);
    EXPECT_NEAR(Listen().Pitch(), 300, 3);
}

TEST_F(Sound, DisablingTheSourceOrDestroyingTheClipSilencesIt) {
    const Heard heard = Hear([&] {
        source->Play();
        source->SetEnabled(false);
        source->Play();
        RunFor(0.1);
        source->SetEnabled(true);
        source->Play();
        source->PlayOneShot(source->Clip());
        DestroyNow(source->Clip());
        RunFor(0.1);
    });
    EXPECT_LT(heard.Level(), 0.001);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace Kiln::Testing

/// libsndfile does not free this when it refuses an Ogg file whose headers are cut short.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
