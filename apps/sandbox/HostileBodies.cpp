/*
 * Makes the replies for faults with unusual bodies, and for redirects. Envelopes and zeros are
 * never held whole: their `fill` works out any stretch of the body from its offset, so they cost
 * little memory at any length. The JPEG and Ogg files can't be made piecemeal like that, so Kept
 * writes each to the folder once and later requests get the same file. Make and Redirect choose by
 * the fault's kind and put a default where it has no value.
 */
#include "sandbox/HostileBodies.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include <sndfile.h>

#include "platform/engine/render/JpegEncoder.h"

namespace KilnSandbox {
namespace {

constexpr int kChannels = 3;
constexpr int kJpegQuality = 75;
/// Each scan after the first carries this many coefficients of one component: with three components and 63
/// coefficients for each, 96 scans in all, where real encoders make about ten.
constexpr int kCoefficientsPerScan = 2;

constexpr int kSampleRate = 48'000;
constexpr int kSoundChannels = 2;
// Also the size of the one buffer of silence that SilentOgg writes again and again.
constexpr sf_count_t kFramesPerWrite = 1 << 14;

/// Made of noise, which compresses worst and leaves every coefficient in play.
class NoiseRows {
public:
    explicit NoiseRows(int side) : row(static_cast<std::size_t>(side) * kChannels) {}

    // Refills the one row it has, so the bytes from a call last only until the next. The fixed
    // seed gives the same noise in every run.
    unsigned char* Next() {
        for (unsigned char& byte : row) byte = static_cast<unsigned char>(random());
        return row.data();
    }

private:
    std::minstd_rand random{1};
    std::vector<unsigned char> row;
};

/// A growing file in memory, for the sound library's writer.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

// The library hands the pointer given to sf_open_virtual back as `data`, here a MemoryFile. The
// callbacks share its position, as calls on a real file do.
SF_VIRTUAL_IO MemoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
        MemoryFile& file = *static_cast<MemoryFile*>(data);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? file.position
                                                     : static_cast<sf_count_t>(file.bytes.size());
        // Stops at the front, but may go past the end, which read and write both allow for.
        file.position = std::max<sf_count_t>(0, base + offset);
        return file.position;
    };
    io.read = [](void* out, sf_count_t count, void* data) -> sf_count_t {
        MemoryFile& file = *static_cast<MemoryFile*>(data);
        const sf_count_t size = static_cast<sf_count_t>(file.bytes.size());
        // With 10 bytes and the position at 8, a read of 4 gives 2. At position 12 the difference
        // is negative and is raised to 0, the end of the file.
        const sf_count_t read = std::clamp<sf_count_t>(size - file.position, 0, count);
        std::memcpy(out, file.bytes.data() + file.position, static_cast<std::size_t>(read));
        file.position += read;
        return read;
    };
    io.write = [](const void* in, sf_count_t count, void* data) -> sf_count_t {
        MemoryFile& file = *static_cast<MemoryFile*>(data);
        // The file grows only when the write passes its end: 20 bytes at position 90 of 100
        // overwrite ten and add ten. After a seek past the end, the resize fills the gap with
        // zeros.
        const auto end = static_cast<std::size_t>(file.position + count);
        if (file.bytes.size() < end) file.bytes.resize(end);
        std::memcpy(file.bytes.data() + file.position, in, static_cast<std::size_t>(count));
        file.position += count;
        return count;
    };
    io.tell = [](void* data) -> sf_count_t { return static_cast<MemoryFile*>(data)->position; };
    return io;
}

Response JsonReply(MadeBody body) {
    return {.contentType = "application/json", .made = std::move(body)};
}

/// Header lines of `bytes` in all, each with its name and line end, none longer than kFatHeaderLineBytes.
void AddPadding(Response& response, std::uint64_t bytes) {
    // 16 bytes. A line has to be longer than that to carry any padding, so the loop ends when no
    // more than 16 are left.
    constexpr std::size_t kFramingBytes = std::string_view("X-Padding-00: \r\n").size();
    for (std::uint64_t left = bytes; left > kFramingBytes;) {
        const std::uint64_t line = std::min<std::uint64_t>(left, HostileBodies::kFatHeaderLineBytes);
        // The remainder keeps the number at two digits, on which kFramingBytes relies. Names
        // therefore repeat after a hundred lines.
        response.headers.emplace_back(fmt::format("X-Padding-{:02}", response.headers.size() % 100),
                                      std::string(line - kFramingBytes, 'p'));
        left -= line;
    }
}

// Without a length the body has no end. The offset doesn't matter, as all bytes are alike.
Response Zeros(std::optional<std::uint64_t> length) {
    return {.contentType = "application/octet-stream",
            .made = MadeBody{.length = length,
                             .fill = [](std::uint64_t, std::span<char> out) { std::ranges::fill(out, '\0'); }}};
}

}  // namespace

std::string ManyScansJpeg(int side) {
    NoiseRows noise(side);
    // The row's number is ignored: each request for a row simply draws the next noise.
    return Kiln::EncodeJpeg(
        {.width = side, .height = side, .channels = kChannels, .row = [&](int) { return noise.Next(); }},
        {.quality = kJpegQuality, .scans = Kiln::JpegScans::Many, .coefficientsPerScan = kCoefficientsPerScan});
}

std::string SilentOgg(double seconds) {
    MemoryFile memory;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO format{.samplerate = kSampleRate, .channels = kSoundChannels, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &format, &memory);
    if (!sound) throw std::runtime_error(std::string("cannot make an Ogg file: ") + sf_strerror(nullptr));
    // The lowest quality on the library's scale from 0 to 1, set before the first frames go in.
    double quality = 0;
    sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const std::vector<short> silence(static_cast<std::size_t>(kFramesPerWrite) * kSoundChannels);
    // 900 seconds are 43,200,000 frames: 2636 full writes and a last one of 11,776. `left` then
    // drops below zero, so it has to be signed.
    for (auto left = static_cast<sf_count_t>(seconds * kSampleRate); left > 0; left -= kFramesPerWrite)
        sf_writef_short(sound, silence.data(), std::min(left, kFramesPerWrite));
    // Closing writes out what the encoder still holds, so the bytes may be taken only afterwards.
    sf_close(sound);
    return std::move(memory.bytes);
}

namespace {

// These four pieces make up the frame of an envelope, 30 + 7 + 1 + 2 = 40 bytes. The start leaves
// the "data" object open, and the end closes it and the envelope.
constexpr std::string_view kEnvelopeStart = R"({"errno":0,"error":"","data":{)";
constexpr std::string_view kPadStart = R"("pad":")";
constexpr std::string_view kPadEnd = R"(")";
constexpr std::string_view kEnvelopeEnd = R"(}})";

/// Copies what of `piece`, which begins at `start` of the body, falls in `out`, which begins at `offset`; gives
/// whether `out` is full.
bool CopyPiece(std::string_view piece, std::uint64_t start, std::uint64_t offset, std::span<char> out) {
    const std::uint64_t end = offset + out.size();
    // Only the overlap is copied. For a piece of 7 bytes at 30 and an `out` of 10 bytes at 32,
    // these are the bytes 32 to 36, from index 2 of the piece to the front of `out`.
    if (start + piece.size() > offset && start < end) {
        const std::uint64_t from = std::max(start, offset);
        const std::uint64_t to = std::min<std::uint64_t>(start + piece.size(), end);
        std::memcpy(out.data() + (from - offset), piece.data() + (from - start), static_cast<std::size_t>(to - from));
    }
    return start + piece.size() >= end;
}

/// Member `key` of the many keys' object, with the comma before it.
std::string_view Member(int key, std::span<char, 32> buffer) {
    // Gives "k0":0 without a comma for key 0, and ,"k7":7 for key 7. The view lies in the caller's
    // buffer and lasts until that is written again.
    const auto end = fmt::format_to(buffer.data(), "{}\"k{}\":{}", key ? "," : "", key, key);
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// Measured by writing the member, so that the sizes in KeyGroups follow any change to Member.
std::uint64_t MemberBytes(int key) {
    std::array<char, 32> buffer;
    return Member(key, buffer).size();
}

/// Keys whose members are all as long: key 0, and then those of each number of digits.
struct KeyGroup {
    int first = 0;
    std::uint64_t start = 0;  ///< Of its first member, within the object.
    std::uint64_t each = 0;
};

/// Ends with an empty group at the object's end.
std::vector<KeyGroup> KeyGroups(int keys) {
    std::vector<KeyGroup> groups;
    std::uint64_t start = 0;
    // For 25 keys, key 0 takes 6 bytes, keys 1 to 9 take 7 each from byte 6, and keys 10 to 24
    // take 9 each from byte 69, so the object ends at 204. The 64 bits keep `next` from
    // overflowing when it passes the largest int.
    for (std::int64_t first = 0, next = 1; first < keys; first = next, next *= 10) {
        const std::uint64_t each = MemberBytes(static_cast<int>(first));
        groups.push_back({static_cast<int>(first), start, each});
        start += static_cast<std::uint64_t>(std::min<std::int64_t>(next, keys) - first) * each;
    }
    // Its start is the length of all members together, from which ManyKeysEnvelope gets the length
    // of the body.
    groups.push_back({keys, start, 1});
    return groups;
}

}  // namespace

MadeBody PaddedEnvelope(std::uint64_t bytes) {
    const std::uint64_t framing = kEnvelopeStart.size() + kPadStart.size() + kPadEnd.size() + kEnvelopeEnd.size();
    // The frame is never cut: 100 bytes get 60 of padding, but 10 get none and the body is 40
    // bytes long.
    const std::uint64_t padding = bytes - std::min(bytes, framing);
    return {.length = framing + padding, .fill = [padding](std::uint64_t offset, std::span<char> out) {
                std::uint64_t start = 0;
                for (const std::string_view piece : {kEnvelopeStart, kPadStart}) {
                    if (CopyPiece(piece, start, offset, out)) return;
                    start += piece.size();
                }
                // The padding exists nowhere as text, so its overlap with `out` is worked out here
                // as in CopyPiece and filled in directly.
                const std::uint64_t from = std::max(start, offset);
                const std::uint64_t to = std::min(start + padding, offset + out.size());
                if (from < to) std::fill_n(out.data() + (from - offset), to - from, 'p');
                start += padding;
                for (const std::string_view piece : {kPadEnd, kEnvelopeEnd}) {
                    if (CopyPiece(piece, start, offset, out)) return;
                    start += piece.size();
                }
            }};
}

MadeBody ManyKeysEnvelope(int keys) {
    // `fill` takes a copy of these groups, since it runs after this function has returned.
    const std::vector<KeyGroup> groups = KeyGroups(keys);
    return {.length = kEnvelopeStart.size() + groups.back().start + kEnvelopeEnd.size(),
            .fill = [groups, keys](std::uint64_t offset, std::span<char> out) {
                if (CopyPiece(kEnvelopeStart, 0, offset, out)) return;
                // The member that holds the first byte asked for, or the object's end.
                const std::uint64_t within =
                    std::max<std::uint64_t>(offset, kEnvelopeStart.size()) - kEnvelopeStart.size();
                // The last group that starts at or before `within`. There always is one, because
                // the first starts at 0. Past the last member it is the empty group, whose key
                // equals `keys`, so that only the envelope's end is left to copy.
                const KeyGroup& group =
                    *std::prev(std::ranges::upper_bound(groups, within, {}, [](const KeyGroup& g) { return g.start; }));
                int key = group.first;
                std::uint64_t start = kEnvelopeStart.size() + group.start;
                if (key < keys) {
                    // With 25 keys and offset 130, `within` is 100, in the group that starts at
                    // 69. (100 - 69) / 9 skips 3 members, so key 13 comes first, at 30 + 69 + 27 =
                    // 126, and CopyPiece drops its first four bytes.
                    const std::uint64_t skipped = (within - group.start) / group.each;
                    key += static_cast<int>(skipped);
                    start += skipped * group.each;
                }
                std::array<char, 32> buffer;
                for (; key < keys; ++key) {
                    const std::string_view member = Member(key, buffer);
                    if (CopyPiece(member, start, offset, out)) return;
                    start += member.size();
                }
                CopyPiece(kEnvelopeEnd, start, offset, out);
            }};
}

// Has to name the same kinds as the cases in Make, which throws for any other.
bool HostileBodies::Makes(FaultKind kind) {
    using enum FaultKind;
    return kind == Keys || kind == Scans || kind == Silence || kind == Huge || kind == Endless || kind == Large ||
           kind == Trailer;
}

/// Written whole under a temporary name first, so that a start that was stopped while making one leaves none behind.
std::filesystem::path HostileBodies::Kept(const std::string& name, const std::function<std::string()>& make) const {
    const std::filesystem::path file = folder / name;
    // A file that is there is never made again. Its name must therefore carry whatever its content
    // depends on, and after a change to the making, old files have to be deleted.
    if (std::filesystem::exists(file)) return file;
    std::filesystem::create_directories(folder);
    // In the same folder, so that the rename stays within one file system and the final name
    // appears only with the whole content.
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::ofstream stream(temporary, std::ios::binary);
    // Flushed before the test, as an error such as a full disk may show only when the buffer is
    // written out.
    if (!(stream << make()).flush()) throw std::runtime_error("cannot write " + temporary.string());
    stream.close();
    std::filesystem::rename(temporary, file);
    return file;
}

Response HostileBodies::Make(const Fault& fault) {
    switch (fault.kind) {
        case FaultKind::Keys: return JsonReply(ManyKeysEnvelope(static_cast<int>(fault.value.value_or(kKeys))));
        case FaultKind::Large:
            return JsonReply(PaddedEnvelope(static_cast<std::uint64_t>(fault.value.value_or(kLargeBytes))));
        case FaultKind::Huge: return Zeros(static_cast<std::uint64_t>(fault.value.value_or(kHugeBytes)));
        case FaultKind::Endless: return Zeros(std::nullopt);
        case FaultKind::Trailer: {
            constexpr std::string_view kName = "X-Long: ";
            // Counts the header's name but not the line end: 16 gives the 8 bytes of the name and
            // 8 letters.
            const auto bytes = static_cast<std::size_t>(fault.value.value_or(kTrailerLineBytes));
            return {.body = "short",
                    .trailers = fmt::format("{}{}\r\n", kName, std::string(bytes - kName.size(), 'l'))};
        }
        case FaultKind::Scans: {
            // Cut to a whole number before the name is made, so 16 and 16.5 share one file.
            const int side = static_cast<int>(fault.value.value_or(kSide));
            return {.contentType = "image/jpeg",
                    .file = Kept(fmt::format("scans-{}.jpg", side), [side] { return ManyScansJpeg(side); })};
        }
        case FaultKind::Silence: {
            const double seconds = fault.value.value_or(kSilenceSeconds);
            return {.contentType = "audio/ogg",
                    .file = Kept(fmt::format("silence-{}.ogg", seconds), [seconds] { return SilentOgg(seconds); })};
        }
        default: throw std::logic_error(fmt::format("no hostile body for the fault on {}", fault.path));
    }
}

bool HostileBodies::Redirects(FaultKind kind) {
    constexpr FaultKind kRedirecting[] = {FaultKind::HugeRedirect, FaultKind::EndlessRedirect, FaultKind::PortRedirect,
                                          FaultKind::FatRedirect, FaultKind::EmptyRedirect};
    return std::ranges::find(kRedirecting, kind) != std::end(kRedirecting);
}

// The caller chooses the target, so PortRedirect and EmptyRedirect differ here in nothing but the
// `location` they are given.
Response HostileBodies::Redirect(const Fault& fault, std::string location) const {
    Response response = fault.kind == FaultKind::HugeRedirect || fault.kind == FaultKind::EndlessRedirect
                            ? CountedZeros(fault)
                            : Response{.body = "moved"};
    response.status = 302;
    response.headers.emplace_back("Location", std::move(location));
    if (fault.kind == FaultKind::FatRedirect)
        AddPadding(response, fault.value ? static_cast<std::uint64_t>(*fault.value) : kFatHeadBytes);
    return response;
}

Response HostileBodies::CountedZeros(const Fault& fault) const {
    const bool isHuge = fault.kind == FaultKind::HugeRedirect;
    Response response =
        Zeros(isHuge ? std::optional(static_cast<std::uint64_t>(fault.value.value_or(kHugeBytes))) : std::nullopt);
    // Puts a counter around the fill from Zeros, which is moved into the new function before that
    // takes its place. It counts bytes as they are made, whether or not a client reads them, and
    // only for redirects, since Make uses Zeros directly.
    response.made->fill = [fill = std::move(response.made->fill), made = redirectBodyBytes](std::uint64_t offset,
                                                                                            std::span<char> out) {
        *made += out.size();
        fill(offset, out);
    };
    return response;
}

}  // namespace KilnSandbox
