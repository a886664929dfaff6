// Sets up the JPEG library's compression, for every part of the project that writes JPEG files.
#include "platform/engine/render/JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

namespace Kiln {
namespace {

constexpr int kComponents = 3;
constexpr int kLastCoefficient = DCTSIZE2 - 1;
constexpr int kLargestSide = JPEG_MAX_DIMENSION;

/// The DC coefficients of every component in one scan, then each component's AC coefficients, `perScan` at a time,
/// each scan leaving out the lowest `droppedBits` of its coefficients.
std::vector<jpeg_scan_info> Script(int perScan, int droppedBits) {
    std::vector<jpeg_scan_info> scans{
        {.comps_in_scan = kComponents, .component_index = {0, 1, 2}, .Ss = 0, .Se = 0, .Ah = 0, .Al = droppedBits}};
    for (int component = 0; component < kComponents; ++component) {
        for (int first = 1; first <= kLastCoefficient; first += perScan) {
            scans.push_back({.comps_in_scan = 1,
                             .component_index = {component},
                             .Ss = first,
                             .Se = std::min(first + perScan - 1, kLastCoefficient),
                             .Ah = 0,
                             .Al = droppedBits});
        }
    }
    return scans;
}

/// Empty where the library makes the scans itself.
std::vector<jpeg_scan_info> ScriptOf(const JpegOptions& options) {
    switch (options.scans) {
        case JpegScans::Many: return Script(options.coefficientsPerScan, 0);
        case JpegScans::WithoutLowestBit: return Script(kLastCoefficient, 1);
        case JpegScans::One:
        case JpegScans::Progressive: break;
    }
    return {};
}

void Check(const JpegPixels& pixels, const JpegOptions& options) {
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    if (!within(pixels.width, 1, kLargestSide) || !within(pixels.height, 1, kLargestSide) || !pixels.row)
        throw std::invalid_argument("A JPEG file needs a picture of at least one pixel, and at most 65500 on a side");
    if (pixels.channels != 3 && pixels.channels != 4)
        throw std::invalid_argument("A JPEG file is written from pixels of 3 or 4 channels");
    if (!within(options.quality, 1, 100) || !within(options.coefficientsPerScan, 1, kLastCoefficient))
        throw std::invalid_argument("A JPEG file's quality is 1 to 100, and a scan holds 1 to 63 AC coefficients");
}

/// The library's state, which it reports a failure from by a jump back to `Encode`, so that no frame between holds
/// anything to destroy.
struct Compression {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf escape{};
    char message[JMSG_LENGTH_MAX] = {};
    unsigned char* file = nullptr;
    unsigned long size = 0;

    Compression() {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
        errors.error_exit = [](j_common_ptr common) {
            auto* const self = static_cast<Compression*>(common->client_data);
            common->err->format_message(common, self->message);
            std::longjmp(self->escape, 1);
        };
    }
    /// Also when the library failed before it was set up, since it frees only what it made.
    ~Compression() {
        jpeg_destroy_compress(&info);
        std::free(file);
    }
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;
};

void SetUp(Compression& compression, const JpegPixels& pixels, const JpegOptions& options,
           const std::vector<jpeg_scan_info>& script) {
    jpeg_compress_struct& info = compression.info;
    jpeg_mem_dest(&info, &compression.file, &compression.size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = pixels.channels;
    info.in_color_space = pixels.channels == 3 ? JCS_RGB : JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.scans == JpegScans::Progressive) jpeg_simple_progression(&info);
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    if (options.fullColour) {
        for (int component = 0; component < info.num_components; ++component)
            info.comp_info[component].h_samp_factor = info.comp_info[component].v_samp_factor = 1;
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
}

/// False when the library failed, with its message in `compression`.
bool Encode(Compression& compression, const JpegPixels& pixels, const JpegOptions& options,
            const std::vector<jpeg_scan_info>& script) {
    if (setjmp(compression.escape) != 0) return false;
    jpeg_compress_struct& info = compression.info;
    jpeg_create_compress(&info);
    SetUp(compression, pixels, options, script);
    jpeg_start_compress(&info, TRUE);
    if (!options.marker.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(options.marker.data()),
                          static_cast<unsigned>(options.marker.size()));
    }
    while (info.next_scanline < info.image_height) {
        // The library only reads the row.
        auto* row = const_cast<JSAMPLE*>(pixels.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::string EncodeJpeg(const JpegPixels& pixels, const JpegOptions& options) {
    Check(pixels, options);
    const std::vector<jpeg_scan_info> script = ScriptOf(options);
    const auto compression = std::make_unique<Compression>();
    if (!Encode(*compression, pixels, options, script))
        throw std::runtime_error(std::string("Cannot write a JPEG file: ") + compression->message);
    return std::string(reinterpret_cast<const char*>(compression->file), compression->size);
}

}  // namespace Kiln
