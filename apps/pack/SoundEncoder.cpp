/*
 * Encodes mono float samples into the bytes of a sound file, held in memory throughout. libsndfile
 * writes through callbacks into a growing string, which is complete once the handle is closed. Ogg
 * output is then patched page by page with a fixed serial number and new checksums, so that step
 * has to follow the close.
 */
#include "pack/Synthesiser.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace Kiln::Pack {
namespace {

// libsndfile passes this object back to each callback as `self`, so it must outlive the handle.
// Read reports 0 bytes because the handle is opened for writing.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;

    static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }
    static sf_count_t Length(void* self) { return std::ssize(Of(self).bytes); }
    static sf_count_t Tell(void* self) { return Of(self).position; }
    static sf_count_t Read(void*, sf_count_t, void*) { return 0; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        return Of(self).position = offset + (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : Length(self));
    }

    // After a seek backwards this overwrites in place. With 100 bytes held, 4 bytes written at 40
    // leave the length at 100, and at 98 they make it 102.
    static sf_count_t Write(const void* data, sf_count_t count, void* self) {
        MemoryFile& file = Of(self);
        file.bytes.resize(std::max(Length(self), file.position + count));
        std::memcpy(file.bytes.data() + file.position, data, count);
        file.position += count;
        return count;
    }
};

// Goes from the top bit down, starting at 0 and without a final inversion. `sum >> 31` is 0 or 1,
// so the polynomial is mixed in just when a set bit is shifted out: the single byte 0x01 gives
// 0x04c11db7.
std::uint32_t OggChecksum(std::span<const std::uint8_t> page) {
    constexpr std::uint32_t kPolynomial = 0x04c11db7;
    std::uint32_t sum = 0;
    for (const std::uint32_t byte : page) {
        sum ^= byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            sum = (sum << 1) ^ ((sum >> 31) * kPolynomial);
        }
    }
    return sum;
}

/// The encoder picks the stream's serial number at random, which would make every build's bundle differ.
void FixOggSerial(std::string& bytes) {
    constexpr std::size_t kSerialAt = 14;
    constexpr std::size_t kChecksumAt = 22;
    constexpr std::size_t kHeaderSize = 27;
    std::span rest(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    while (rest.size() >= kHeaderSize) {
        // The header's last byte counts the segment sizes after it. With two of them, 255 and 10,
        // the page takes 27 + 2 + 265 = 294 bytes.
        const auto segmentSizes = rest.subspan(kHeaderSize, rest[kHeaderSize - 1]);
        std::size_t size = kHeaderSize + segmentSizes.size();
        for (const std::uint8_t segmentSize : segmentSizes) {
            size += segmentSize;
        }
        const auto store = [&](std::size_t at, std::uint32_t value) {
            for (std::size_t index = 0; index < 4; ++index) {
                rest[at + index] = static_cast<std::uint8_t>(value >> (8 * index));
            }
        };
        store(kSerialAt, 1);
        // The checksum is defined with its own field as zero, and it covers the serial, so both
        // stores come before the sum.
        store(kChecksumAt, 0);
        store(kChecksumAt, OggChecksum(rest.first(size)));
        rest = rest.subspan(size);
    }
}

int FormatCode(std::string_view format) {
    if (format == "wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (format == "ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (format == "mp3") return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    throw std::invalid_argument("the format must be wav, ogg or mp3");
}

}  // namespace

std::string EncodeSound(const std::vector<float>& samples, std::string_view format) {
    MemoryFile memory;
    SF_VIRTUAL_IO access{MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write, MemoryFile::Tell};
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = FormatCode(format);
    SNDFILE* file = sf_open_virtual(&access, SFM_WRITE, &info, &memory);
    if (!file) {
        throw std::runtime_error(sf_strerror(nullptr));
    }
    // The Vorbis encoder keeps each write on the stack.
    constexpr sf_count_t kChunk = 4096;
    sf_count_t written = 0;
    for (sf_count_t start = 0; start < std::ssize(samples); start += kChunk) {
        written += sf_writef_float(file, samples.data() + start, std::min(kChunk, std::ssize(samples) - start));
    }
    // Closing flushes what the encoder still holds. It stands first in the condition so that it
    // also runs when too few samples were written.
    if (sf_close(file) != 0 || written != std::ssize(samples)) {
        throw std::runtime_error("the sound could not be encoded");
    }
    if (format == "ogg") {
        FixOggSerial(memory.bytes);
    }
    return std::move(memory.bytes);
}

}  // namespace Kiln::Pack
