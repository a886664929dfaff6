#include <malloc.h>
#include <png.h>
#include <sndfile.h>
#include <time.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/bridge/PendingHttpRequests.h"
#include "framework/http/PoolDecode.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/audio/SoundData.h"
#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JpegLayout.h"
#include "support/Report.h"

// What a server's hostile picture or sound costs: refused for what it is meant for, decoded off the main thread, and
// no more memory than it holds.

using namespace Kiln;
using KavriFramework::Decoded;
using KavriFramework::DecodeOnPool;

namespace {

/// Where the album draws a thumbnail.
constexpr PictureSize kThumbnail{322, 322};

enum class Kind { Smooth, Noise };

/// A picture of `side` x `side` at quality 90.
std::string MakeJpeg(int side, Kind kind, JpegOptions options = {}) {
    std::mt19937 chance(5);
    std::vector<unsigned char> row(static_cast<size_t>(side) * 3);
    const auto rowAt = [&](int y) {
        for (int x = 0; x < side; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                row[x * 3 + channel] = kind == Kind::Noise
                                           ? static_cast<unsigned char>(chance())
                                           : static_cast<unsigned char>((x + y * channel) * 255 / (2 * side));
            }
        }
        return row.data();
    };
    options.quality = 90;
    return EncodeJpeg({.width = side, .height = side, .channels = 3, .row = rowAt}, options);
}

/// `seconds` of silence, or of a tone, as an Ogg file.
std::string EncodeOgg(Seconds seconds, int frequency, int channels, bool silent) {
    const Path path = std::filesystem::temp_directory_path() / "kiln-bench-sound.ogg";
    SF_INFO info{.samplerate = frequency, .channels = channels, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> chunk(static_cast<size_t>(frequency) * channels);
    for (size_t frame = 0; frame < chunk.size() / channels; ++frame) {
        const float value = silent ? 0.0f : 0.3f * std::sin(static_cast<float>(frame) * 0.05f);
        for (int channel = 0; channel < channels; ++channel) chunk[frame * channels + channel] = value;
    }
    for (int second = 0; second < seconds; ++second) sf_writef_float(file, chunk.data(), frequency);
    sf_close(file);
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

enum class FrameTable { Kept, Dropped };

/// `seconds` of silence as a constant-rate MP3 of 44.1 kHz stereo at 32 or 320 kbit/s. Without the table of frames that
/// states its length, a length is estimated from its first frame's rate.
std::string EncodeMp3(Seconds seconds, bool isFast, FrameTable table) {
    constexpr int kFrequency = 44100;
    const Path path = std::filesystem::temp_directory_path() / "kiln-bench-sound.mp3";
    SF_INFO info{.samplerate = kFrequency, .channels = 2, .format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    int mode = SF_BITRATE_MODE_CONSTANT;
    double compression = isFast ? 0 : 1;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    const std::vector<float> second(static_cast<size_t>(kFrequency) * 2);
    for (int at = 0; at < seconds; ++at) sf_writef_float(file, second.data(), kFrequency);
    sf_close(file);
    std::ifstream stream(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(stream), {});
    // The first frame holds the table; an MPEG-1 layer III frame's length follows from its rate.
    const int kilobits = isFast ? 320 : 32;
    const bool isPadded = ((static_cast<unsigned char>(bytes[2]) >> 1) & 1) != 0;
    if (table == FrameTable::Dropped && bytes.find("Info") < 200)
        bytes.erase(0, 144'000 * kilobits / kFrequency + (isPadded ? 1 : 0));
    return bytes;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The main thread's own time in each frame while `decode` runs on the pool, and whether it refused the file.
template <class T>
std::pair<double, bool> MainThreadPerFrame(const std::string& file, std::function<T(std::string_view)> decode) {
    const auto done = std::make_shared<bool>(false);
    bool refused = false;
    DecodeOnPool<T>(std::make_shared<const std::string>(file), std::move(decode),
                    [done, &refused](Decoded<T>& decoded) {
                        *done = true;
                        refused = !decoded.value;
                    });
    long frames = 0;
    const double start = ThreadCpuSeconds();
    for (; !*done; ++frames) FrameLoop::RunFrame();
    return {(ThreadCpuSeconds() - start) / static_cast<double>(frames), refused};
}

double IdlePerFrame() {
    constexpr int kFrames = 20'000;
    const double start = ThreadCpuSeconds();
    for (int frame = 0; frame < kFrames; ++frame) FrameLoop::RunFrame();
    return (ThreadCpuSeconds() - start) / kFrames;
}

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    }
    return 0;
}

/// The growth of the peak resident memory while `work` runs, in MB.
template <class Work>
double PeakGrowthMb(Work work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    work();
    return static_cast<double>(StatusKb("VmHWM:") - before) / 1024;
}

/// `seconds` of a tone as a variable-rate MP3 of 44.1 kHz with its table of frames.
std::string EncodeMp3Tone(Seconds seconds, int channels) {
    constexpr int kFrequency = 44100;
    const Path path = std::filesystem::temp_directory_path() / "kiln-bench-tone.mp3";
    SF_INFO info{.samplerate = kFrequency, .channels = channels, .format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> chunk(static_cast<size_t>(kFrequency) * channels);
    for (size_t frame = 0; frame < chunk.size() / channels; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            chunk[frame * channels + channel] = 0.3f * std::sin(static_cast<float>(frame) * 0.05f);
        }
    }
    for (Seconds left = seconds; left > 0; left -= 1) {
        sf_writef_float(file, chunk.data(), static_cast<sf_count_t>(std::min<Seconds>(left, 1) * kFrequency));
    }
    sf_close(file);
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

/// An ID3v2.4 tag of `bytes` of padding.
std::string Id3Tag(size_t bytes) {
    std::string tag = "ID3\x04";
    tag += std::string(2, '\0');
    for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bytes >> shift) & 0x7f);
    return tag + std::string(bytes, '\0');
}

/// The MP3 whose table of frames states one frame fewer than it holds.
std::string OneFrameShort(std::string bytes) {
    const size_t table = std::min(bytes.find("Xing"), bytes.find("Info"));
    auto* count = reinterpret_cast<unsigned char*>(bytes.data() + table + 8);
    uint32_t frames = (uint32_t{count[0]} << 24) | (uint32_t{count[1]} << 16) | (uint32_t{count[2]} << 8) | count[3];
    --frames;
    for (int at = 0; at < 4; ++at) count[at] = static_cast<unsigned char>(frames >> (24 - 8 * at));
    return bytes;
}

double SamplesMb(const SoundData& sound) {
    return static_cast<double>(sound.samples.size() * sizeof(int16_t)) / (1024.0 * 1024.0);
}

/// MP3s whose tags or tables say other than what they hold: each decodes within about its samples.
void Mp3sThatMisstate() {
    const auto asSong = [](std::string_view bytes) { return DecodeSound(bytes, kLongestSong); };
    const auto peakPerSamples = [](const std::string& bytes, double longest) {
        double samplesMb = 0;
        // Heap that earlier rows freed would otherwise hide what this decode takes.
        malloc_trim(0);
        const double peakMb = PeakGrowthMb([&] { samplesMb = SamplesMb(DecodeSound(bytes, longest)); });
        return std::pair(peakMb / samplesMb, samplesMb);
    };

    const std::string tagged = Id3Tag(15 << 20) + EncodeMp3Tone(6, 2);
    const auto [taggedPeak, taggedMb] = peakPerSamples(tagged, kLongestSnippet);
    Bench::AtMost("MP3 of 6 s after a 15 MB tag: peak above the file / its samples", taggedPeak, 1.5, "x",
                  fmt::format("{:.1f} MB of samples", taggedMb));

    // The same file 38 times over: its first table states a 38th of what it holds.
    const std::string part = EncodeMp3Tone(784.0 / 38, 1);
    std::string repeated;
    for (int copy = 0; copy < 38; ++copy) repeated += part;
    const auto [understatedPeak, understatedMb] = peakPerSamples(repeated, 15 * 60);
    Bench::AtMost("MP3 of 784 s whose table states a 38th: peak / its samples", understatedPeak, 1.25, "x",
                  fmt::format("{:.0f} MB of samples", understatedMb));

    const std::string song = OneFrameShort(EncodeMp3(470, false, FrameTable::Kept));
    const auto [songPeak, songMb] = peakPerSamples(song, kLongestSong);
    Bench::AtMost("MP3 of 470 s whose table is a frame short: peak / its samples", songPeak, 1.25, "x",
                  fmt::format("{:.0f} MB of samples", songMb));

    // Nine minutes stated and held, as a song of at most eight: refused from its table.
    const std::string nine = EncodeMp3(9 * 60, false, FrameTable::Kept);
    const double normalSeconds = Bench::MedianSeconds(3, [&] { asSong(song); });
    const double refusalSeconds = Bench::MedianSeconds(3, [&] {
        try {
            asSong(nine);
        } catch (const std::exception&) {
        }
    });
    Bench::AtMost("MP3 whose table states 9 min, as a song: its refusal / 470 s decoded",
                  refusalSeconds / normalSeconds, 0.05);
}

std::string LittleEndian32(uint32_t value) {
    std::string bytes;
    for (int at = 0; at < 4; ++at) bytes += static_cast<char>(value >> (8 * at));
    return bytes;
}

enum class ApeHeader { Kept, Dropped };

/// An APE tag of version 2 around one cover picture of `pictureBytes` of chance, with its footer and, as most writers
/// make it, its header; without the header, as version 1 and some writers make it, the decoder cannot pass over it.
std::string ApeTag(size_t pictureBytes, ApeHeader header = ApeHeader::Kept) {
    std::mt19937 chance(9);
    std::string item = LittleEndian32(static_cast<uint32_t>(pictureBytes)) + LittleEndian32(2) +
                       std::string("Cover Art (Front)\0", 18);
    for (size_t at = 0; at < pictureBytes; ++at) item += static_cast<char>(chance());
    constexpr uint32_t kHasHeader = 1U << 31, kIsHeader = 1U << 29;
    const uint32_t flags = header == ApeHeader::Kept ? kHasHeader : 0;
    const auto frame = [&](uint32_t more) {
        return "APETAGEX" + LittleEndian32(2000) + LittleEndian32(static_cast<uint32_t>(item.size() + 32)) +
               LittleEndian32(1) + LittleEndian32(flags | more) + std::string(8, '\0');
    };
    return (header == ApeHeader::Kept ? frame(kIsHeader) : std::string()) + item + frame(0);
}

/// The share of its own `frames` that `bytes` keeps as a song, as a row, with the frames kept and the peak memory of
/// decoding them against their samples.
void KeptRow(const std::string& what, const std::string& bytes, size_t frames, double bound) {
    std::optional<SoundData> sound;
    malloc_trim(0);
    const double peakMb = PeakGrowthMb([&] {
        try {
            sound = DecodeSound(bytes, kLongestSong);
        } catch (const std::exception&) {
        }
    });
    const size_t kept = sound ? sound->Frames() : 0;
    Bench::AtLeast(
        what, static_cast<double>(kept) / static_cast<double>(frames), bound, "x",
        sound ? fmt::format("{} of {} frames, peak {:.2f} x its samples", kept, frames, peakMb / SamplesMb(*sound))
              : std::string("refused"));
}

/// MP3s with tags or padding after their frames, or junk in their middle: each keeps its frames.
void DamagedMp3s() {
    const std::string song = EncodeMp3Tone(30, 2);
    const size_t songFrames = DecodeSound(song).Frames();
    for (const auto& [name, tail] : {std::pair("a 4 KB APE tag", ApeTag(4 << 10)),
                                     std::pair("a 4 KB headless APE tag", ApeTag(4 << 10, ApeHeader::Dropped)),
                                     std::pair("a 100 KB headless APE tag", ApeTag(100 << 10, ApeHeader::Dropped)),
                                     std::pair("a 2 MB headless APE tag", ApeTag(2 << 20, ApeHeader::Dropped)),
                                     std::pair("2 KB of zeros", std::string(2048, '\0'))}) {
        KeptRow(fmt::format("MP3 of 30 s, then {}: frames kept / its own", name), song + tail, songFrames, 1);
    }
    // Junk after the frames passes for frames now and then, which the decoder would count, and its trimming of the
    // encoder's silence at the song's ends would follow that count.
    const std::vector<int16_t> songSamples = DecodeSound(song).samples;
    constexpr int kTails = 40;
    int keptAsItIs = 0;
    std::mt19937 tailChance(3);
    for (int tail = 0; tail < kTails; ++tail) {
        std::string junk(2048, '\0');
        for (char& byte : junk) byte = static_cast<char>(tailChance());
        keptAsItIs += DecodeSound(song + junk).samples == songSamples ? 1 : 0;
    }
    Bench::AtLeast("MP3 of 30 s, then 2 KB of chance: samples unchanged / tails",
                   static_cast<double>(keptAsItIs) / kTails, 1, "x", fmt::format("{} of {}", keptAsItIs, kTails));

    const std::string twelve = EncodeMp3Tone(12, 2);
    const size_t twelveFrames = DecodeSound(twelve).Frames();
    // Where the first of them lies, the decoder finds frames of another rate in it.
    std::mt19937 chance(5);
    for (const auto& [name, junkBytes] : {std::pair("800", 800), std::pair("1,500", 1500)}) {
        std::string junk(static_cast<size_t>(junkBytes), '\0');
        for (char& byte : junk) byte = static_cast<char>(chance());
        const std::string damaged = twelve.substr(0, twelve.size() / 2) + junk + twelve.substr(twelve.size() / 2);
        KeptRow(fmt::format("MP3 of 12 s with {} junk bytes inside: frames kept / its own", name), damaged,
                twelveFrames, 0.98);
    }
}

const std::string& Verdict(bool refused) {
    static const std::string kRefused = "refused", kDecoded = "decoded";
    return refused ? kRefused : kDecoded;
}

// Bounds that follow what a file holds, not its length: a picture padded with bytes that hold no coefficients, and a
// refused text of many ids.

/// Where a card draws its picture.
constexpr PictureSize kCard{640, 480};

/// One block of faint noise repeated over `kSide` x `kSide`, at full colour, coded arithmetically: every coefficient of
/// every block in play, packed into far fewer bytes than they take, 13.6 bytes for each. In the library's progressive
/// scans, or in `JpegScans::Many`: the DC coefficients, then each component's AC coefficients whole in a scan of its
/// own.
std::string RepeatedNoiseBlock(JpegScans scans = JpegScans::Progressive) {
    constexpr int kAcCoefficients = 63;
    constexpr int kSide = 3072;
    std::mt19937 chance(7);
    std::array<std::array<unsigned char, 3>, 64> block{};
    for (auto& pixel : block) {
        for (unsigned char& channel : pixel) channel = static_cast<unsigned char>(127 + chance() % 3);
    }
    std::vector<unsigned char> row(static_cast<size_t>(kSide) * 3);
    const auto rowAt = [&](int y) {
        for (int x = 0; x < kSide; ++x) std::ranges::copy(block[y % 8 * 8 + x % 8], &row[x * 3]);
        return row.data();
    };
    return EncodeJpeg({.width = kSide, .height = kSide, .channels = 3, .row = rowAt},
                      {.quality = 100,
                       .scans = scans,
                       .coefficientsPerScan = kAcCoefficients,
                       .fullColour = true,
                       .arithmetic = true});
}

/// The growth of the peak memory while `file` decodes for a card, and what came of it: "decoded", or why not.
std::pair<double, std::string> CardDecode(const std::string& file) {
    // What an earlier decode freed goes back to the system, so that this one's growth shows.
    malloc_trim(0);
    std::string outcome = "decoded";
    const double grown = PeakGrowthMb([&] {
        try {
            DecodeImage(file, kCard);
        } catch (const std::exception& error) {
            constexpr std::string_view kLead = "Bad JPEG picture: ";
            outcome = fmt::format("\"{:.28}\"", std::string_view(error.what()).substr(kLead.size()));
        }
    });
    return {grown, outcome};
}

/// `file` with `count` restart markers between its last scan and its end, where the decoder passes over them.
std::string RestartMarkersBeforeItsEnd(const std::string& file, size_t count) {
    std::string markers;
    markers.reserve(2 * count);
    for (size_t marker = 0; marker < count; ++marker) markers += {'\xFF', static_cast<char>(0xD0 + marker % 8)};
    return file.substr(0, file.size() - 2) + markers + file.substr(file.size() - 2);
}

/// `file` with the scan of its first component's AC coefficients, the second of a file in `JpegScans::Many`, `times`
/// more after it: the decoder lays each copy's values over the last.
std::string WithItsSecondScanRepeated(const std::string& file, int times) {
    const size_t begin = file.find("\xFF\xDA", file.find("\xFF\xDA") + 1);
    // Up to the next scan, with whatever stands between them.
    const size_t end = file.find("\xFF\xDA", begin + 1);
    std::string copies;
    for (int copy = 0; copy < times; ++copy) copies += file.substr(begin, end - begin);
    return file.substr(0, end) + copies + file.substr(end);
}

/// Each padding, of bytes that hold no coefficients more, leaves the picture refused as its twin is.
void PaddedPictures() {
    const std::string picture = RepeatedNoiseBlock();
    // The scans of the first component's AC coefficients hold a third of it, so that five more copies take the file
    // past the data that the picture's coefficients need.
    const std::string inFourScans = RepeatedNoiseBlock(JpegScans::Many);
    // Up to the largest file whose bytes count.
    const size_t room = kMostJpegBytesCounted - picture.size();
    struct Padding {
        const char* what;
        std::string padded;
        const std::string& twin;
    };
    const Padding paddings[] = {
        {"zeros after its end", picture + std::string(room, '\0'), picture},
        {"restart markers before its end", RestartMarkersBeforeItsEnd(picture, room / 2), picture},
        {"a restart marker after its start", picture.substr(0, 2) + "\xFF\xD0" + picture.substr(2), picture},
        {"a scan repeated 5 times", WithItsSecondScanRepeated(inFourScans, 5), inFourScans},
    };
    // The first decode also makes what every later one reuses.
    CardDecode(picture);
    for (const auto& [padding, padded, twin] : paddings) {
        const auto [paddedMb, paddedOutcome] = CardDecode(padded);
        const auto [twinMb, twinOutcome] = CardDecode(twin);
        Bench::AtMost(fmt::format("Card of 3072² noise, {}: memory / twin", padding), paddedMb / twinMb, 1.2, "x",
                      fmt::format("{:.1f} / {:.1f} MB file, {:.0f} / {:.0f} MB, {} / {}", padded.size() / 1048576.0,
                                  twin.size() / 1048576.0, paddedMb, twinMb, paddedOutcome, twinOutcome));
    }
}

/// A PNG file of `side` x `side` of a gradient after `texts` compressed text chunks of `textBytes` each.
std::string PngAfterText(int side, int texts, size_t textBytes) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp png, png_bytep bytes, size_t count) {
            static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
        },
        nullptr);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::string words(textBytes, 'a');
    const png_text text{.compression = PNG_TEXT_COMPRESSION_zTXt,
                        .key = const_cast<char*>("Comment"),
                        .text = words.data(),
                        .text_length = words.size()};
    const std::vector<png_text> chunks(texts, text);
    png_set_text(png, info, chunks.data(), texts);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(side) * 3);
    for (int y = 0; y < side; ++y) {
        for (size_t place = 0; place < row.size(); ++place) row[place] = static_cast<png_byte>(place / 3 + y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// A PNG's text costs its import nothing but the reading of its bytes, at whatever size it is drawn.
void PngWithText() {
    constexpr int kTexts = 40;
    constexpr size_t kTextBytes = 7'900'000;
    const std::string plain = PngAfterText(64, 0, 0);
    const std::string withText = PngAfterText(64, kTexts, kTextBytes);
    for (const auto& [use, drawn] :
         {std::pair("model texture", PictureSize{}), std::pair("thumbnail", PictureSize{32, 32})}) {
        const double plainSeconds = Bench::MedianSeconds(5, [&] { DecodeImage(plain, drawn); });
        malloc_trim(0);
        double textSeconds = 0;
        const double peakMb =
            PeakGrowthMb([&] { textSeconds = Bench::MedianSeconds(3, [&] { DecodeImage(withText, drawn); }); });
        Bench::AtMost(fmt::format("PNG 64² after 40 zTXt of 7.9 MB, {}: time / plain twin", use),
                      textSeconds / plainSeconds, 3, "x",
                      fmt::format("{:.0f} KB file, {:.2f} / {:.2f} ms, peak +{:.1f} MB", withText.size() / 1024.0,
                                  textSeconds * 1000, plainSeconds * 1000, peakMb));
    }
}

void RefusedTextOfManyIds() {
    constexpr int kIds = 2'000'000;
    std::string text = "{";
    text.reserve(64u << 20);
    for (int id = 0; id < kIds; ++id) text += fmt::format(R"("callbackId":"{:016x}",)", id);
    text += R"("callbackId":"awaited"})";
    KavriFramework::PendingHttpRequests pending;
    pending.emplace("awaited", {});
    const std::vector<std::string> awaited = KavriFramework::PendingHttpRequests::Awaited();
    std::vector<std::string> found;
    double heldMb = 0;
    const double searchSeconds = Bench::MedianSeconds(
        3, [&] { heldMb = PeakGrowthMb([&] { found = KavriFramework::PendingHttpRequests::FindIn(text, awaited); }); });
    // What any search must do: read every byte once.
    const double scanSeconds = Bench::MedianSeconds(3, [&] {
        volatile size_t at = std::string_view(text).find('\x01');
        (void)at;
    });
    Bench::AtMost("Refused text of 64 MB, 2 million ids: search / a plain scan", searchSeconds / scanSeconds, 60, "x",
                  fmt::format("{:.0f} MB, {:.0f} ms, found {}", text.size() / 1048576.0, searchSeconds * 1000,
                              found.size() == 1 ? found.front() : "?"));
    Bench::AtMost("Memory that its search holds", heldMb, 1, "MB");
}

}  // namespace

int main() {
    const Runtime runtime({});
    const auto thumbnail = [](std::string_view bytes) { return DecodeImage(bytes, kThumbnail); };

    const std::string normal = MakeJpeg(1024, Kind::Smooth);
    // A DC scan and then 96 or 9 of AC coefficients.
    const std::string manyScans = MakeJpeg(4096, Kind::Noise, {.scans = JpegScans::Many, .coefficientsPerScan = 2});
    const std::string noise = MakeJpeg(4096, Kind::Noise, {.scans = JpegScans::Many, .coefficientsPerScan = 21});
    const double normalSeconds = Bench::MedianSeconds(5, [&] { thumbnail(normal); });
    const auto refusal = [&](const std::string& file) {
        return Bench::MedianSeconds(3, [&] {
            try {
                thumbnail(file);
            } catch (const std::exception&) {
            }
        });
    };
    Bench::AtMost("Thumbnail of 4096² noise in 97 scans: its refusal / a 1024² JPEG",
                  refusal(manyScans) / normalSeconds, 1, "x", fmt::format("{:.1f} ms normal", normalSeconds * 1000));
    Bench::AtMost("Thumbnail of 4096² noise in 10 scans: its refusal / a 1024² JPEG", refusal(noise) / normalSeconds,
                  40);

    const double idle = IdlePerFrame();
    const auto [pictureFrame, pictureRefused] = MainThreadPerFrame<Bitmap>(noise, thumbnail);
    Bench::AtMost("Main thread a frame while that one decodes on the pool / idle", pictureFrame / idle, 1.5, "x",
                  Verdict(pictureRefused));

    const std::string longSilence = EncodeOgg(15 * 60, 8000, 1, true);
    const std::string snippet = EncodeOgg(20, 44100, 2, false);
    const auto asSnippet = [](std::string_view bytes) { return DecodeSound(bytes, kLongestSnippet); };
    const double snippetSeconds = Bench::MedianSeconds(3, [&] { asSnippet(snippet); });
    const double silenceSeconds = Bench::MedianSeconds(3, [&] {
        try {
            asSnippet(longSilence);
        } catch (const std::exception&) {
        }
    });
    Bench::AtMost("Snippet of 15 min of silence: its refusal / a 20 s snippet", silenceSeconds / snippetSeconds, 1, "x",
                  fmt::format("{:.1f} ms normal", snippetSeconds * 1000));

    const std::string song = EncodeOgg(4 * 60, 44100, 2, true);
    const auto asSong = [](std::string_view bytes) { return DecodeSound(bytes, kLongestSong); };
    const auto [songFrame, songRefused] = MainThreadPerFrame<SoundData>(song, asSong);
    Bench::AtMost("Main thread a frame while 4 min of silence decodes as a song / idle", songFrame / idle, 1.5, "x",
                  Verdict(songRefused));
    const double samplesMb = 4 * 60 * 44100 * 2 * sizeof(int16_t) / (1024.0 * 1024.0);
    Bench::AtMost("Peak memory decoding it / its samples", PeakGrowthMb([&] { asSong(song); }) / samplesMb, 1.2, "x",
                  fmt::format("{:.0f} MB of samples", samplesMb));

    // A minute at 32 kbit/s and 4 s at 320, and the other way round: estimated from the first frame, one states 101 s
    // and the other 10 s.
    const std::string slow = EncodeMp3(60, false, FrameTable::Dropped);
    const std::string fast = EncodeMp3(4, true, FrameTable::Dropped);
    for (const auto& [name, bytes] : {std::pair("60 s at 32 kbit/s, then 4 s at 320", slow + fast),
                                      std::pair("4 s at 320 kbit/s, then 60 s at 32", fast + slow)}) {
        const SoundData sound = asSong(bytes);
        Bench::AtMost(fmt::format("MP3 of {}: kept bytes / its samples", name),
                      static_cast<double>(sound.samples.capacity()) / static_cast<double>(sound.samples.size()), 1.001,
                      "x", fmt::format("{:.1f} s decoded", static_cast<double>(sound.Frames()) / sound.frequency));
    }
    const std::string mp3Song = EncodeMp3(4 * 60, true, FrameTable::Kept);
    Bench::AtMost("Peak memory decoding 4 min of MP3 with its frame table / its samples",
                  PeakGrowthMb([&] { asSong(mp3Song); }) / samplesMb, 1.2);

    Mp3sThatMisstate();
    DamagedMp3s();
    PaddedPictures();
    PngWithText();
    RefusedTextOfManyIds();
}
