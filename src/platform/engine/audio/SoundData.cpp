#include "platform/engine/audio/SoundData.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/base/Log.h"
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
    if (type != SF_FORMAT_OGG && type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) {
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

/// Takes the samples of one sound as they are decoded: into memory reserved for the length that a header states or
/// that the frames were counted to, and past it into blocks of a second, never a buffer that doubles as it grows. What
/// it gives holds exactly what was decoded: the reserved memory itself when the reservation was right, or else one
/// copy, made at the end.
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

    /// Samples taken so far.
    size_t Size() const { return size; }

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

/// What sndfile decodes of `file` from where it stands, into a store that reserves `reservedFrames` and takes no more.
SampleStore ReadSamples(SNDFILE* file, size_t channels, size_t reservedFrames) {
    SampleStore store(reservedFrames * channels, reservedFrames * channels);
    std::vector<float> chunk(kChunkFrames * channels);
    std::vector<int16_t> converted(chunk.size());
    for (sf_count_t frames; (frames = sf_readf_float(file, chunk.data(), kChunkFrames)) > 0;) {
        const size_t count = static_cast<size_t>(frames) * channels;
        std::transform(chunk.data(), chunk.data() + count, converted.data(), ToSample);
        if (!store.Append(std::span(converted).first(count))) Refuse("it decodes to more than its header says");
    }
    return store;
}

/// An Ogg or WAV file states its exact length: one longer than the use allows is refused before it is decoded, and one
/// that decodes to more fails. The library stops where the header says, so what is reserved is all there can be. A
/// header that states more than the file holds (an Ogg's last page can say anything) leaves the reservation part
/// unused, which a copy would trim at twice the samples; the file is read again into exactly what it held instead.
SoundData DecodeStatedLength(SNDFILE* file, const SF_INFO& info, double longest) {
    const size_t limitFrames = LimitFrames(longest, info.samplerate);
    const size_t stated = static_cast<size_t>(std::max<sf_count_t>(info.frames, 0));
    if (stated > limitFrames) RefuseAsTooLong(longest);
    const auto channels = static_cast<size_t>(info.channels);
    SampleStore store = ReadSamples(file, channels, stated);
    if (const size_t held = store.Size() / channels; held < stated && sf_seek(file, 0, SEEK_SET) == 0) {
        store = SampleStore(0, 0);  // freed before the second reading
        store = ReadSamples(file, channels, held);
    }
    return {std::move(store).Take(), info.channels, info.samplerate};
}

using Mp3Decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

/// The most bytes that the decoder passes over, within a file, to find the next frame: damage of a few sectors is
/// passed over, and the decoder's own default, a kilobyte, would end a file at 1.5 KB of junk.
constexpr long kMostJunkBytes = 64 << 10;

/// mpg123 reads frames straight from the bytes in memory, which it can seek in: it holds no copy of the file, skips
/// tags by seeking, and can count the frames before it decodes them.
ssize_t ReadMp3Input(void* user, void* target, size_t wanted) {
    return static_cast<ssize_t>(MemoryFile::Read(target, static_cast<sf_count_t>(wanted), user));
}

off_t SeekMp3Input(void* user, off_t offset, int whence) {
    return static_cast<off_t>(MemoryFile::Seek(offset, whence, user));
}

/// A decoder of `input`, which must outlive it. Quiet: what it would print is in what it returns.
Mp3Decoder OpenMp3Decoder(MemoryFile& input) {
    int error = MPG123_OK;
    Mp3Decoder decoder(mpg123_new(nullptr, &error), &mpg123_delete);
    if (!decoder) Refuse(mpg123_plain_strerror(error));
    // ID3v2 tags are skipped: the decoder would otherwise keep each whole.
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    mpg123_param(decoder.get(), MPG123_RESYNC_LIMIT, kMostJunkBytes, 0);
    // Every rate in 16 bits, which the decoder clips rather than wraps.
    mpg123_format_none(decoder.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (const long rate : std::span(rates, rateCount)) {
        mpg123_format(decoder.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(decoder.get(), &ReadMp3Input, &SeekMp3Input, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder.get(), &input) != MPG123_OK) {
        Refuse(mpg123_strerror(decoder.get()));
    }
    return decoder;
}

struct Mp3Format {
    long frequency = 0;
    int channels = 0;

    bool operator==(const Mp3Format&) const = default;
};

/// The format of the frame that the decoder has just found; nullopt when it has found none.
std::optional<Mp3Format> CurrentFormat(mpg123_handle* decoder) {
    Mp3Format format;
    int encoding = 0;
    if (mpg123_getformat(decoder, &format.frequency, &format.channels, &encoding) != MPG123_OK) return std::nullopt;
    return format;
}

/// The format of the file's first frame. Refuses a file in which the decoder finds none.
Mp3Format FirstFormat(mpg123_handle* decoder) {
    const std::optional<Mp3Format> format = CurrentFormat(decoder);
    if (!format) Refuse("it is not MP3, Ogg or WAV");
    CheckLayout(format->frequency, format->channels);
    return *format;
}

/// The unsigned number in the first `width` bytes.
uint32_t Unsigned(std::string_view bytes, size_t width, bool isBigEndian) {
    uint32_t value = 0;
    const std::string_view digits = bytes.substr(0, width);
    for (size_t at = 0; at < digits.size(); ++at) {
        const auto digit = static_cast<unsigned char>(digits[isBigEndian ? at : digits.size() - 1 - at]);
        value = value << 8 | digit;
    }
    return value;
}

uint32_t BigEndian32(std::string_view bytes) {
    return Unsigned(bytes, 4, true);
}

/// Where the first frame begins: after the ID3v2 tags at the start, each of which gives its size in 7-bit bytes.
size_t FirstFrameAt(std::string_view bytes) {
    constexpr size_t kTagHead = 10;
    size_t at = 0;
    while (bytes.size() - at >= kTagHead && bytes.substr(at, 3) == "ID3") {
        size_t size = 0;
        for (const char digit : bytes.substr(at + 6, 4)) size = size << 7 | (static_cast<unsigned char>(digit) & 0x7f);
        const bool hasFooter = (static_cast<unsigned char>(bytes[at + 5]) & 0x10) != 0;
        at = std::min(bytes.size(), at + kTagHead + size + (hasFooter ? kTagHead : 0));
    }
    return at;
}

uint32_t LittleEndian32(std::string_view bytes) {
    return Unsigned(bytes, 4, false);
}

/// The size of the ID3v1 tag that ends `bytes`, or 0: 128 bytes that begin with "TAG".
size_t Id3v1TagSize(std::string_view bytes) {
    constexpr size_t kSize = 128;
    return bytes.size() >= kSize && bytes.substr(bytes.size() - kSize).starts_with("TAG") ? kSize : 0;
}

/// The size of the APE tag that ends `bytes`, or 0. Its 32-byte footer gives the size of its items and itself, and says
/// whether a header of the same size comes before the items (as in version 2; version 1 has none).
size_t ApeTagSize(std::string_view bytes) {
    constexpr size_t kFooter = 32;
    constexpr uint32_t kHasHeader = 1U << 31;
    if (bytes.size() < kFooter) return 0;
    const std::string_view footer = bytes.substr(bytes.size() - kFooter);
    if (!footer.starts_with("APETAGEX")) return 0;
    const size_t size = LittleEndian32(footer.substr(12));
    const size_t whole = size + ((LittleEndian32(footer.substr(20)) & kHasHeader) != 0 ? kFooter : 0);
    return size >= kFooter && whole <= bytes.size() ? whole : 0;
}

/// The size of the Lyrics3 tag that ends `bytes`, or 0. Both versions begin with "LYRICSBEGIN". Version 2 ends with six
/// digits, the size up to them, and "LYRICS200"; version 1 ends with "LYRICSEND" and holds at most 5100 bytes of text.
size_t Lyrics3TagSize(std::string_view bytes) {
    constexpr std::string_view kBegin = "LYRICSBEGIN";
    constexpr std::string_view kEndTwo = "LYRICS200";
    constexpr std::string_view kEndOne = "LYRICSEND";
    constexpr size_t kSizeDigits = 6;
    constexpr size_t kMostTextOne = 5100;
    if (bytes.ends_with(kEndTwo) && bytes.size() >= kEndTwo.size() + kSizeDigits) {
        const std::string_view digits = bytes.substr(bytes.size() - kEndTwo.size() - kSizeDigits, kSizeDigits);
        size_t size = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), size).ptr != digits.data() + digits.size()) {
            return 0;
        }
        const size_t whole = size + kSizeDigits + kEndTwo.size();
        return whole <= bytes.size() && bytes.substr(bytes.size() - whole).starts_with(kBegin) ? whole : 0;
    }
    if (bytes.ends_with(kEndOne)) {
        const size_t begin = bytes.rfind(kBegin);
        const size_t whole = bytes.size() - begin;
        return begin != std::string_view::npos && whole <= kBegin.size() + kMostTextOne + kEndOne.size() ? whole : 0;
    }
    return 0;
}

/// Where an MP3's frames end: before the tags that may follow them (APE, Lyrics3 and ID3v1, in any order), which hold
/// no frames but may hold bytes that pass for them, as a cover picture's do.
std::string_view WithoutTrailingTags(std::string_view bytes) {
    for (;;) {
        const size_t tag = std::max({Id3v1TagSize(bytes), ApeTagSize(bytes), Lyrics3TagSize(bytes)});
        if (tag == 0) return bytes;
        bytes.remove_suffix(tag);
    }
}

/// What a layer III frame's header says of it: the format that frames of one song share, and its length.
struct Layer3Frame {
    /// The MPEG version, the sample rate and whether it is mono, as the header's bits give them.
    unsigned format = 0;
    size_t length = 0;
    bool isMpeg1 = false;
    bool isMono = false;
    /// Whether a checksum of two bytes follows the header.
    bool hasChecksum = false;
};

/// The layer III frame whose header stands at `at`; nullopt where none does, or one of a free bit rate, whose length
/// its header does not give.
std::optional<Layer3Frame> Layer3FrameAt(std::string_view bytes, size_t at) {
    if (bytes.size() - std::min(at, bytes.size()) < 4) return std::nullopt;
    const auto header = [&](size_t place) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + place]));
    };
    const bool isLayerThree = header(0) == 0xff && (header(1) & 0xe6) == 0xe2;
    const unsigned version = (header(1) >> 3) & 3, bitRate = header(2) >> 4, rate = (header(2) >> 2) & 3;
    constexpr unsigned kReservedVersion = 1, kMpeg1 = 3, kFreeBitRate = 0, kBadBitRate = 15, kReservedRate = 3;
    if (!isLayerThree || version == kReservedVersion || bitRate == kFreeBitRate || bitRate == kBadBitRate ||
        rate == kReservedRate) {
        return std::nullopt;
    }
    constexpr std::array<unsigned, 15> kMpeg1Kilobits{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    constexpr std::array<unsigned, 15> kMpeg2Kilobits{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    constexpr std::array<unsigned, 3> kMpeg1Rates{44100, 48000, 32000};
    const bool isMpeg1 = version == kMpeg1;
    // MPEG 2 halves the rates of MPEG 1, and MPEG 2.5 halves them again.
    const unsigned frequency = kMpeg1Rates[rate] >> (isMpeg1 ? 0 : version == 2 ? 1 : 2);
    const unsigned kilobits = (isMpeg1 ? kMpeg1Kilobits : kMpeg2Kilobits)[bitRate];
    const unsigned padding = (header(2) >> 1) & 1;
    const bool isMono = (header(3) >> 6) == 3;
    // A frame holds 1152 samples in MPEG 1 and 576 in the others, an eighth of a byte each at its bit rate.
    const size_t samples = isMpeg1 ? 1152 : 576;
    return Layer3Frame{.format = version << 3 | rate << 1 | (isMono ? 1 : 0),
                       .length = samples / 8 * kilobits * 1000 / frequency + padding,
                       .isMpeg1 = isMpeg1,
                       .isMono = isMono,
                       .hasChecksum = (header(1) & 1) == 0};
}

/// Follows an MP3's layer III frames, each from where the one before ends, as the frames of one song follow each other.
class FrameWalk {
public:
    explicit FrameWalk(std::string_view bytes) : bytes(bytes) {}

    /// Where the frames end: after the last frame of the song's format that frames follow, from its first frame on and
    /// wherever damage lies between them; nullopt where its frames' lengths are not given, as for a free bit rate.
    std::optional<size_t> End() const {
        size_t at = NextFrames(FirstFrameAt(bytes));
        if (at == std::string_view::npos) return std::nullopt;
        const unsigned format = Layer3FrameAt(bytes, at)->format;
        size_t end = at;
        while (at != std::string_view::npos) {
            if (const std::optional<Layer3Frame> frame = FrameAt(at, format)) {
                // A frame that the file cuts short still holds what the decoder can make of it.
                end = at = std::min(at + frame->length, bytes.size());
                if (at == bytes.size()) break;
            } else {
                at = NextFrames(at + 1, format);
            }
        }
        return end;
    }

private:
    /// As many frames in step as a chance match of junk never gives, or fewer up to the file's end.
    static constexpr int kFramesInStep = 3;

    std::optional<Layer3Frame> FrameAt(size_t at, std::optional<unsigned> format) const {
        const std::optional<Layer3Frame> frame = Layer3FrameAt(bytes, at);
        return frame && (!format || frame->format == *format) ? frame : std::nullopt;
    }

    bool BeginsFrames(size_t at, std::optional<unsigned> format) const {
        for (int count = 0; count < kFramesInStep && at != bytes.size(); ++count) {
            const std::optional<Layer3Frame> frame = FrameAt(at, format);
            if (!frame || frame->length > bytes.size() - at) return false;
            format = frame->format;
            at += frame->length;
        }
        return true;
    }

    /// The first place from `from` where frames of `format` (of any, when none is given) begin; npos where none do.
    size_t NextFrames(size_t from, std::optional<unsigned> format = std::nullopt) const {
        size_t at = bytes.find('\xff', from);
        while (at != std::string_view::npos && !BeginsFrames(at, format)) at = bytes.find('\xff', at + 1);
        return at;
    }

    std::string_view bytes;
};

/// An MP3 without what follows its last frame. Junk there holds no sound, but some of it passes for frames, which would
/// be decoded and counted, and a count that way past the song's own puts the decoder's trimming of the song's two ends
/// out of step: the song would begin with the encoder's silence, or lose its first samples.
std::string_view WithoutTrailingJunk(std::string_view bytes) {
    return bytes.substr(0, FrameWalk(bytes).End().value_or(bytes.size()));
}

/// Whether the file begins with a table of its frames that gives their count (a Xing or Info header in a layer III
/// frame of its own), so that its length is stated rather than estimated from the file's size.
bool StatesItsFrames(std::string_view bytes) {
    const size_t first = FirstFrameAt(bytes);
    const std::optional<Layer3Frame> frame = Layer3FrameAt(bytes, first);
    if (!frame) return false;
    const size_t sideInfo = frame->isMpeg1 ? (frame->isMono ? 17 : 32) : (frame->isMono ? 9 : 17);
    const std::string_view table =
        bytes.substr(std::min(bytes.size(), first + 4 + (frame->hasChecksum ? 2 : 0) + sideInfo));
    constexpr uint32_t kHasFrameCount = 1;
    return (table.starts_with("Xing") || table.starts_with("Info")) && table.size() >= 12 &&
           (BigEndian32(table.substr(4)) & kHasFrameCount) != 0;
}

/// The frames (a sample of each channel) that the decoder will give, counted from the file's frame headers without
/// decoding them, whatever a table says. Refuses more than `mostFrames`; nullopt when they cannot be counted.
std::optional<size_t> CountFrames(mpg123_handle* decoder, size_t mostFrames, double longest) {
    if (mpg123_scan(decoder) != MPG123_OK) return std::nullopt;
    const off_t frames = mpg123_length(decoder);
    if (frames < 0) return std::nullopt;
    if (static_cast<size_t>(frames) > mostFrames) RefuseAsTooLong(longest);
    return static_cast<size_t>(frames);
}

/// What one reading of an MP3 decoded, and where it ended early, if it did.
struct Mp3Reading {
    SampleStore store;
    std::optional<std::string> damage;
};

/// Decodes the frames of `format` into a store that reserves `reservedFrames` and refuses more than `mostFrames`. Junk
/// within a file can pass for frames of another format, which are left out; where the decoder finds no frame within
/// `kMostJunkBytes`, the file ends there with what it decoded, as a file cut short does. Refused only when nothing
/// decodes.
Mp3Reading ReadMp3(mpg123_handle* decoder, const Mp3Format& format, size_t reservedFrames, size_t mostFrames,
                   double longest) {
    const auto channels = static_cast<size_t>(format.channels);
    Mp3Reading reading{.store = SampleStore(reservedFrames * channels, mostFrames * channels)};
    std::vector<unsigned char> chunk(
        std::max(mpg123_outblock(decoder), static_cast<size_t>(kChunkFrames) * 2 * sizeof(int16_t)));
    std::optional<Mp3Format> current = format;
    size_t leftOutBytes = 0;
    for (;;) {
        size_t bytes = 0;
        const int result = mpg123_read(decoder, chunk.data(), chunk.size(), &bytes);
        // A read that reports a new format gives what was decoded before it, in the format before it.
        if (current != format) {
            leftOutBytes += bytes;
        } else if (!reading.store.Append({reinterpret_cast<const int16_t*>(chunk.data()), bytes / sizeof(int16_t)})) {
            RefuseAsTooLong(longest);
        }
        if (result == MPG123_NEW_FORMAT) {
            current = CurrentFormat(decoder);
        } else if (result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK) {
            if (reading.store.Size() == 0) Refuse(mpg123_strerror(decoder));
            reading.damage = fmt::format("it ends at {} samples a channel: {}", reading.store.Size() / channels,
                                         mpg123_strerror(decoder));
            break;
        }
    }
    if (leftOutBytes > 0) {
        reading.damage = fmt::format("{} bytes decoded in another format are left out{}", leftOutBytes,
                                     reading.damage ? ", and " + *reading.damage : "");
    }
    return reading;
}

/// An MP3's length is stated only where it has a table of its frames; without one it can merely be estimated from the
/// first frame's bit rate and the file's size, which may be many times what it holds or a fraction of it. A stated
/// length longer than the use allows is refused at once, as for Ogg and WAV; then the frame headers are counted (a
/// table may be wrong either way), which reserves exactly the samples that decoding gives, frame by frame to the real
/// end, within the use's limit. A damaged file decodes to other than its headers count, since junk can pass for frames
/// that are counted but left out, or for their sizes: it is decoded a second time into exactly what the first decoding
/// gave, as an Ogg that overstates its length is, so that it too peaks at its samples.
SoundData DecodeMp3(std::string_view encoded, double longest) {
    const std::string_view frames = WithoutTrailingJunk(WithoutTrailingTags(encoded));
    MemoryFile input{frames};
    const Mp3Decoder decoder = OpenMp3Decoder(input);
    const Mp3Format format = FirstFormat(decoder.get());
    const size_t mostFrames = LimitFrames(longest, format.frequency);
    const bool isStated = StatesItsFrames(frames);
    const off_t statedFrames = isStated ? mpg123_length(decoder.get()) : -1;
    if (statedFrames > 0 && static_cast<size_t>(statedFrames) > mostFrames) RefuseAsTooLong(longest);
    const std::optional<size_t> counted = CountFrames(decoder.get(), mostFrames, longest);
    if (isStated && counted && statedFrames >= 0 && static_cast<size_t>(statedFrames) != *counted) {
        Log::Info(fmt::format("An MP3's table of frames states {} samples a channel, and it holds {}", statedFrames,
                              *counted));
    }
    Mp3Reading reading = ReadMp3(decoder.get(), format, counted.value_or(0), mostFrames, longest);
    if (reading.damage) Log::Info("An MP3 is damaged: " + *reading.damage);
    const auto channels = static_cast<size_t>(format.channels);
    if (const size_t held = reading.store.Size() / channels; held != counted.value_or(0)) {
        reading.store = SampleStore(0, 0);  // freed before the second decoding
        MemoryFile again{frames};
        const Mp3Decoder second = OpenMp3Decoder(again);
        // Counted as the first was: where the decoder trims the sound's end follows from the count.
        mpg123_scan(second.get());
        reading = ReadMp3(second.get(), format, held, held, longest);
    }
    return {std::move(reading.store).Take(), format.channels, static_cast<int>(format.frequency)};
}

bool IsWav(std::string_view bytes) {
    return bytes.starts_with("RIFF") || bytes.starts_with("RIFX") || bytes.starts_with("RF64");
}

/// The frames of a WAV whose samples are MPEG layer III frames, as a "fmt " chunk's tag says, wherever it lies; empty
/// when it has no "data" chunk, and nullopt for any other WAV. Its chunks are walked as sndfile walks them, each of an
/// even length; RIFX writes its numbers big-endian.
std::optional<std::string_view> Mp3FramesInWav(std::string_view bytes) {
    constexpr uint32_t kMpegLayerThree = 0x55;
    const bool isBigEndian = bytes.starts_with("RIFX");
    bool isMp3 = false;
    std::optional<std::string_view> data;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = Unsigned(bytes.substr(at + 4), 4, isBigEndian);
        const std::string_view body = bytes.substr(at + 8, size);
        if (id == "fmt ") isMp3 = isMp3 || Unsigned(body, 2, isBigEndian) == kMpegLayerThree;
        if (id == "data" && !data) data = body;
        at += 8 + size + (size & 1);
    }
    if (!isMp3) return std::nullopt;
    return data.value_or(std::string_view());
}

/// Ogg and WAV, told by their first bytes, are identified and decoded by sndfile; anything else is taken for an MP3
/// (which may begin with tags or with bytes before its first frame), whose decoder refuses what holds no frames. The
/// MP3 frames of a WAV go to that decoder too. So sndfile never runs its own MP3 decoder, which would write to
/// standard error.
bool IsOggOrWav(std::string_view bytes) {
    return bytes.starts_with("OggS") || IsWav(bytes);
}

}  // namespace

SoundData DecodeSound(std::string_view encoded, double longest) {
    SoundData sound;
    const std::optional<std::string_view> framesInWav = IsWav(encoded) ? Mp3FramesInWav(encoded) : std::nullopt;
    if (framesInWav) {
        sound = DecodeMp3(*framesInWav, longest);
    } else if (IsOggOrWav(encoded)) {
        MemoryFile memory{encoded};
        SF_INFO info{};
        const SoundFile file = Open(memory, info);
        CheckFormat(info);
        CheckLayout(info.samplerate, info.channels);
        sound = DecodeStatedLength(file.get(), info, longest);
    } else {
        sound = DecodeMp3(encoded, longest);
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
