#include <sndfile.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

#include "framework/http/PoolDecode.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/audio/SoundData.h"
#include "platform/engine/render/Bitmap.h"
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

/// A picture of `side` x `side`, in `scans` scans of coarse and then finer detail, or in one when `scans` is 1.
std::string EncodeJpeg(int side, Kind kind, int scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* file = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &file, &size);
    info.image_width = info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // The DC coefficients, then each component's AC coefficients in bands of as many as it takes.
    std::vector<jpeg_scan_info> script{{3, {0, 1, 2}, 0, 0, 0, 0}};
    const int bands = (scans - 1) / 3;
    for (int component = 0; component < 3 && scans > 1; ++component) {
        for (int band = 0; band < bands; ++band) {
            const int first = 1 + band * (DCTSIZE2 - 1) / bands;
            const int last = (band + 1) * (DCTSIZE2 - 1) / bands;
            script.push_back({1, {component}, first, last, 0, 0});
        }
    }
    if (scans > 1) {
        info.scan_info = script.data();
        info.num_scans = std::ssize(script);
    }
    jpeg_start_compress(&info, TRUE);
    std::mt19937 chance(5);
    std::vector<JSAMPLE> row(static_cast<size_t>(side) * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                row[x * 3 + channel] = kind == Kind::Noise ? static_cast<JSAMPLE>(chance())
                                                           : static_cast<JSAMPLE>((x + y * channel) * 255 / (2 * side));
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(file), size);
    std::free(file);
    return bytes;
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

const std::string& Verdict(bool refused) {
    static const std::string kRefused = "refused", kDecoded = "decoded";
    return refused ? kRefused : kDecoded;
}

}  // namespace

int main() {
    const Runtime runtime({});
    const auto thumbnail = [](std::string_view bytes) { return DecodeImage(bytes, kThumbnail); };

    const std::string normal = EncodeJpeg(1024, Kind::Smooth, 1);
    const std::string manyScans = EncodeJpeg(4096, Kind::Noise, 97);
    const std::string noise = EncodeJpeg(4096, Kind::Noise, 10);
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
}
