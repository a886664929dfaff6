#include "platform/engine/audio/SoundData.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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

bool IsMpeg(const SF_INFO& info) {
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
}

void CheckFormat(const SF_INFO& info) {
    const int type = info.format & SF_FORMAT_TYPEMASK;
    if (type != SF_FORMAT_MPEG && type != SF_FORMAT_OGG && type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) {
        Refuse("it is not MP3, Ogg or WAV");
    }
}

void CheckLayout(long frequency, int channels) {
    if (channels < 1 || channels > 2) {
        Refuse("it is neither mono nor stereo");
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        Refuse("its sample rate is out of range");
    }
}

/// The most frames that `longest` seconds may take at `frequency`, counted at `kLimitFrequency`.
size_t LimitFrames(double longest, long frequency) {
    return static_cast<size_t>(longest * static_cast<double>(std::min<long>(frequency, kLimitFrequency)));
}

[[noreturn]] void RefuseAsTooLong(double longest) {
    Refuse("it is longer than the " + std::to_string(static_cast<int>(longest)) + " seconds that it may last");
}

/// Lossy formats overshoot full scale, which the library's own 16-bit conversion would wrap around.
int16_t ToSample(float value) {
    if (!(value > -1.0f)) {
        return std::isnan(value) ? 0 : -32767;
    }
    return static_cast<int16_t>((value < 1.0f ? value : 1.0f) * 32767.0f);
}

/// Takes the samples of one sound as they are decoded: into memory reserved for the length that a header states, and
/// past it into blocks of a second, never a buffer that doubles as it grows. What it gives holds exactly what was
/// decoded: the reserved memory itself when the header was right, or else one copy, made at the end.
class SampleStore {
public:
    /// Both count samples.
    SampleStore(size_t reserved, size_t most) : most(most) { first.reserve(std::min(reserved, most)); }

    /// False, and nothing taken, when they would make more than `most`.
    [[nodiscard]] bool Append(std::span<const int16_t> samples) {
        if (samples.size() > most - size) return false;
        size += samples.size();
        const size_t intoFirst = std::min(samples.size(), first.capacity() - first.size());
        first.insert(first.end(), samples.begin(), samples.begin() + static_cast<ptrdiff_t>(intoFirst));
        for (samples = samples.subspan(intoFirst); !samples.empty();) {
            if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
                blocks.emplace_back().reserve(kBlockSamples);
            }
            std::vector<int16_t>& block = blocks.back();
            const size_t count = std::min(samples.size(), block.capacity() - block.size());
            block.insert(block.end(), samples.begin(), samples.begin() + static_cast<ptrdiff_t>(count));
            samples = samples.subspan(count);
        }
        return true;
    }

    /// Exactly what was decoded: the reserved memory itself when the header was right.
    std::vector<int16_t> Take() && {
        if (blocks.empty() && first.capacity() == size) return std::move(first);
        std::vector<int16_t> all;
        all.reserve(size);
        all.insert(all.end(), first.begin(), first.end());
        first = {};
        for (std::vector<int16_t>& block : blocks) {
            all.insert(all.end(), block.begin(), block.end());
            block = {};
        }
        return all;
    }

private:
    /// A second of 48 kHz stereo, so that the last block wastes little.
    static constexpr size_t kBlockSamples = 2 * 48000;

    std::vector<int16_t> first;
    std::vector<std::vector<int16_t>> blocks;
    size_t size = 0;
    size_t most;
};

/// An Ogg or WAV file states its exact length: one longer than the use allows is refused before it is decoded, and one
/// that decodes to more fails. The library stops where the header says, so what is reserved is all there can be.
SoundData DecodeStatedLength(SNDFILE* file, const SF_INFO& info, double longest) {
    const size_t limitFrames = LimitFrames(longest, info.samplerate);
    const size_t stated = static_cast<size_t>(std::max<sf_count_t>(info.frames, 0));
    if (stated > limitFrames) RefuseAsTooLong(longest);
    const auto channels = static_cast<size_t>(info.channels);
    SampleStore store(stated * channels, stated * channels);
    std::vector<float> chunk(kChunkFrames * channels);
    std::vector<int16_t> converted(chunk.size());
    for (sf_count_t frames; (frames = sf_readf_float(file, chunk.data(), kChunkFrames)) > 0;) {
        const size_t count = static_cast<size_t>(frames) * channels;
        std::transform(chunk.data(), chunk.data() + count, converted.data(), ToSample);
        if (!store.Append(std::span(converted).first(count))) Refuse("it decodes to more than its header says");
    }
    return {std::move(store).Take(), info.channels, info.samplerate};
}

using Mp3Decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

Mp3Decoder OpenMp3Decoder() {
    int error = MPG123_OK;
    Mp3Decoder decoder(mpg123_new(nullptr, &error), &mpg123_delete);
    if (!decoder) Refuse(mpg123_plain_strerror(error));
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate in 16 bits, which the decoder clips rather than wraps.
    mpg123_format_none(decoder.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (const long rate : std::span(rates, rateCount)) {
        mpg123_format(decoder.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(decoder.get()) != MPG123_OK) Refuse(mpg123_strerror(decoder.get()));
    return decoder;
}

/// An MP3 without a table of its frames has only an estimated length, from its first frame's bit rate and its size,
/// which may be many times what it holds or a fraction of it; sndfile stops reading there. So it is decoded frame by
/// frame to its real end, within its use's limit. It reserves for the length that sndfile found, exact where the file
/// has the table, never past the limit.
SoundData DecodeMp3(std::string_view encoded, sf_count_t statedFrames, double longest) {
    constexpr size_t kFedBytes = 64 << 10;
    const Mp3Decoder decoder = OpenMp3Decoder();
    std::optional<SampleStore> store;
    SoundData sound;
    std::vector<unsigned char> chunk(
        std::max(mpg123_outblock(decoder.get()), static_cast<size_t>(kChunkFrames) * 2 * sizeof(int16_t)));
    for (size_t fed = 0;;) {
        size_t bytes = 0;
        const int result = mpg123_read(decoder.get(), chunk.data(), chunk.size(), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long frequency = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder.get(), &frequency, &channels, &encoding);
            if (store) Refuse("its sample rate or channels change partway");
            CheckLayout(frequency, channels);
            sound.channels = channels;
            sound.frequency = static_cast<int>(frequency);
            const size_t mostFrames = LimitFrames(longest, frequency);
            const size_t reserved = std::min(static_cast<size_t>(std::max<sf_count_t>(statedFrames, 0)), mostFrames);
            store.emplace(reserved * static_cast<size_t>(channels), mostFrames * static_cast<size_t>(channels));
        }
        if (bytes > 0 && store &&
            !store->Append({reinterpret_cast<const int16_t*>(chunk.data()), bytes / sizeof(int16_t)})) {
            RefuseAsTooLong(longest);
        }
        if (result == MPG123_NEED_MORE && fed < encoded.size()) {
            const std::string_view piece = encoded.substr(fed, kFedBytes);
            if (mpg123_feed(decoder.get(), reinterpret_cast<const unsigned char*>(piece.data()), piece.size()) !=
                MPG123_OK) {
                Refuse(mpg123_strerror(decoder.get()));
            }
            fed += piece.size();
        } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            Refuse(mpg123_strerror(decoder.get()));
        }
    }
    if (store) sound.samples = std::move(*store).Take();
    return sound;
}

}  // namespace

SoundData DecodeSound(std::string_view encoded, double longest) {
    MemoryFile memory{encoded};
    SF_INFO info{};
    SoundFile file = Open(memory, info);
    CheckFormat(info);
    CheckLayout(info.samplerate, info.channels);
    SoundData sound;
    if (IsMpeg(info)) {
        file.reset();
        sound = DecodeMp3(encoded, info.frames, longest);
    } else {
        sound = DecodeStatedLength(file.get(), info, longest);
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
