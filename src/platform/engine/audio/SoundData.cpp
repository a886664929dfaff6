#include "platform/engine/audio/SoundData.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

struct Seam {
    std::mutex mutex;
    Delegate<void(const SoundData&)> hook;
};

PerModule<Seam> seam;

void Report(const SoundData& sound) {
    Seam* const present = seam.IfCreated();
    if (!present) return;
    std::unique_lock lock(present->mutex);
    const auto hook = present->hook;
    lock.unlock();
    hook(sound);
}

constexpr int kMinFrequency = 4000;
constexpr int kMaxFrequency = 192000;
constexpr sf_count_t kChunkFrames = 4096;

using SoundFile = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

/// Presents bytes in memory to the decoder as a file.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;

    static MemoryFile& From(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return std::ssize(From(user).bytes); }
    static sf_count_t Tell(void* user) { return From(user).position; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        const sf_count_t length = Length(user);
        const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(user) : length;
        return From(user).position = origin + std::clamp(offset, -origin, length - origin);
    }

    static sf_count_t Read(void* target, sf_count_t wanted, void* user) {
        MemoryFile& file = From(user);
        const sf_count_t count = std::clamp<sf_count_t>(wanted, 0, Length(user) - file.position);
        std::copy_n(file.bytes.begin() + file.position, count, static_cast<char*>(target));
        file.position += count;
        return count;
    }
};

[[noreturn]] void Refuse(const std::string& reason) {
    throw std::runtime_error("cannot decode the sound: " + reason);
}

SoundFile Open(MemoryFile& memory, SF_INFO& info) {
    // The library keeps the error of a failed open in one global.
    static std::mutex opening;
    const std::lock_guard lock(opening);
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, nullptr, &MemoryFile::Tell};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory), &sf_close);
    if (!file) {
        Refuse(sf_strerror(nullptr));
    }
    return file;
}

void CheckFormat(const SF_INFO& info) {
    const int type = info.format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_MPEG && type != SF_FORMAT_OGG && type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) {
        Refuse("it is not MP3, Ogg or WAV");
    }
    if (info.channels < 1 || info.channels > 2) {
        Refuse("it is neither mono nor stereo");
    }
    if (info.samplerate < kMinFrequency || info.samplerate > kMaxFrequency) {
        Refuse("its sample rate is out of range");
    }
}

/// The most frames that `longest` seconds may take at `frequency`, counted at `kLimitFrequency`.
sf_count_t LimitFrames(double longest, int frequency) {
    return static_cast<sf_count_t>(longest * std::min(frequency, kLimitFrequency));
}

/// An Ogg or WAV file states its exact length; an MP3's is only an estimate where it has no table of its frames.
bool StatesItsLength(const SF_INFO& info) {
    return (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
}

/// Lossy decoders may give a few frames more than the length a header states: a tenth of a second.
sf_count_t LengthSlack(int frequency) {
    return frequency / 10;
}

/// Lossy formats overshoot full scale, which the library's own 16-bit conversion would wrap around.
int16_t ToSample(float value) {
    if (!(value > -1.0f)) {
        return std::isnan(value) ? 0 : -32767;
    }
    return static_cast<int16_t>((value < 1.0f ? value : 1.0f) * 32767.0f);
}

}  // namespace

SoundData DecodeSound(std::string_view encoded, double longest) {
    MemoryFile memory{encoded};
    SF_INFO info{};
    const SoundFile file = Open(memory, info);
    CheckFormat(info);
    // The length that an Ogg or WAV header states is exact: one longer than the use allows is refused before it is
    // decoded, and one that decodes to more fails. An MP3's may be an estimate, many times what the file holds or less,
    // so there what counts is what the file decodes to.
    const bool exact = StatesItsLength(info);
    const sf_count_t limitFrames = LimitFrames(longest, info.samplerate);
    const auto tooLong = [&] {
        Refuse("it is longer than the " + std::to_string(static_cast<int>(longest)) + " seconds that it may last");
    };
    if (exact && info.frames > limitFrames) tooLong();
    const sf_count_t mostFrames =
        exact ? std::min(limitFrames, std::max<sf_count_t>(info.frames, 0) + LengthSlack(info.samplerate))
              : limitFrames;
    const size_t mostSamples = static_cast<size_t>(mostFrames) * info.channels;
    const auto tooMany = [&] {
        if (mostFrames < limitFrames) Refuse("it decodes to more than its header says");
        tooLong();
    };

    SoundData sound{{}, info.channels, info.samplerate};
    const sf_count_t stated = std::clamp<sf_count_t>(info.frames, 0, mostFrames) + LengthSlack(info.samplerate);
    sound.samples.reserve(static_cast<size_t>(std::min(stated, mostFrames)) * info.channels);
    std::vector<float> chunk(kChunkFrames * info.channels);
    for (sf_count_t frames; (frames = sf_readf_float(file.get(), chunk.data(), kChunkFrames)) > 0;) {
        const size_t start = sound.samples.size();
        const size_t count = static_cast<size_t>(frames) * info.channels;
        if (start + count > mostSamples) tooMany();
        if (start + count > sound.samples.capacity()) {
            // Grows as a vector would, but never past the limit.
            sound.samples.reserve(std::min(std::max(2 * sound.samples.capacity(), start + count), mostSamples));
        }
        sound.samples.resize(start + count);
        std::transform(chunk.data(), chunk.data() + count, sound.samples.data() + start, ToSample);
    }
    if (sound.samples.empty()) {
        Refuse("it holds no samples");
    }
    Report(sound);
    return sound;
}

void SetSoundHook(Delegate<void(const SoundData&)> hook) {
    const std::scoped_lock lock(seam->mutex);
    std::swap(seam->hook, hook);
}

}  // namespace Kiln
