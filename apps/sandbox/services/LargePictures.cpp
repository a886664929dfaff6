#include "sandbox/services/LargePictures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>
#include <png.h>

#include "platform/engine/render/JpegEncoder.h"
#include "sandbox/Options.h"
#include "sandbox/StaticFiles.h"

namespace KilnSandbox {
namespace {

constexpr const char* kFolder = "quillon/postcards/";
constexpr int kQuality = 90;
/// A large picture is compressed quickly rather than small: it is made afresh for each request.
constexpr int kPngCompression = 1;
constexpr int kChannels = 3;
/// Interpolation weights are in 256ths, so that a weighted pair of weighted pairs is in 65536ths.
constexpr int kWhole = 256;
constexpr int kProductShift = 16;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

/// The library reports failure by a jump, out of a frame that holds nothing to destroy.
struct JpegErrors : jpeg_error_mgr {
    JpegErrors() {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr common) { std::longjmp(static_cast<JpegErrors*>(common->err)->escape, 1); };
    }

    std::jmp_buf escape{};
};

Picture DecodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = &errors;
    Picture picture;
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("a served postcard picture is not a JPEG file");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * kChannels);
    while (info.output_scanline < info.output_height) {
        unsigned char* row = &picture.rgb[static_cast<std::size_t>(info.output_scanline) * picture.width * kChannels];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

/// Where a pixel of the enlarged picture falls between two of the source's, with the weight of the second.
struct Between {
    int first;
    int second;
    int weight;
};

std::vector<Between> Places(int length, int sourceLength) {
    std::vector<Between> places(length);
    for (int target = 0; target < length; ++target) {
        const double at = std::clamp((target + 0.5) * sourceLength / length - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(at);
        places[target] = {first, std::min(first + 1, sourceLength - 1), static_cast<int>((at - first) * kWhole)};
    }
    return places;
}

/// One row of the source widened to as many pixels as `columns` has, in 256ths of a channel's step.
void WidenRow(const Picture& picture, int y, const std::vector<Between>& columns, std::vector<int>& out) {
    const unsigned char* line = &picture.rgb[static_cast<std::size_t>(y) * picture.width * kChannels];
    int* place = out.data();
    for (const auto& [left, right, across] : columns) {
        const unsigned char* first = line + static_cast<std::ptrdiff_t>(left) * kChannels;
        const unsigned char* second = line + static_cast<std::ptrdiff_t>(right) * kChannels;
        for (int channel = 0; channel < kChannels; ++channel)
            *place++ = first[channel] * (kWhole - across) + second[channel] * across;
    }
}

/// Enlarges by linear interpolation, a row at a time; consecutive rows mostly lie between the same two of the source.
class Enlarger {
public:
    Enlarger(const Picture& picture, int width, int height)
        : picture(picture),
          columns(Places(width, picture.width)),
          rows(Places(height, picture.height)),
          upper(static_cast<std::size_t>(width) * kChannels),
          lower(upper.size()),
          row(upper.size()) {}

    unsigned char* Row(int y) {
        const Between& place = rows[y];
        if (place.first != widenedFirst || place.second != widenedSecond) {
            WidenRow(picture, place.first, columns, upper);
            WidenRow(picture, place.second, columns, lower);
            widenedFirst = place.first;
            widenedSecond = place.second;
        }
        constexpr int kHalf = 1 << (kProductShift - 1);
        const int* above = upper.data();
        const int* below = lower.data();
        for (unsigned char *out = row.data(), *end = out + row.size(); out != end; ++out) {
            const int sum = *above++ * (kWhole - place.weight) + *below++ * place.weight;
            *out = static_cast<unsigned char>((sum + kHalf) >> kProductShift);
        }
        return row.data();
    }

private:
    const Picture& picture;
    std::vector<Between> columns;
    std::vector<Between> rows;
    std::vector<int> upper;
    std::vector<int> lower;
    std::vector<unsigned char> row;
    int widenedFirst = -1;
    int widenedSecond = -1;
};

/// The ways a server may encode a picture, which the client reads differently.
enum class Encoding {
    BaselineJpeg,
    /// In scans of coarse and then finer detail, each over the whole picture.
    ProgressiveJpeg,
    /// With its rows in seven passes of every so many pixels.
    InterlacedPng,
};

struct Size {
    int width;
    int height;
};

Size EnlargedSize(const Picture& picture) {
    const double scale = static_cast<double>(LargePictures::kSide) / std::max(picture.width, picture.height);
    return {std::max(1, static_cast<int>(std::lround(picture.width * scale))),
            std::max(1, static_cast<int>(std::lround(picture.height * scale)))};
}

std::string EncodeJpeg(const Picture& picture, bool progressive) {
    const auto [width, height] = EnlargedSize(picture);
    Enlarger enlarger(picture, width, height);
    return Kiln::EncodeJpeg(
        {.width = width, .height = height, .channels = kChannels, .row = [&](int y) { return enlarger.Row(y); }},
        {.quality = kQuality, .scans = progressive ? Kiln::JpegScans::Progressive : Kiln::JpegScans::One});
}

/// Nothing here fails but for want of memory, which ends the process.
std::string EncodeInterlacedPng(const Picture& picture) {
    const auto [width, height] = EnlargedSize(picture);
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp png, png_bytep bytes, std::size_t count) {
            static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
        },
        nullptr);
    png_set_compression_level(png, kPngCompression);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each pass takes the pixels that are its own from every row.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        Enlarger enlarger(picture, width, height);
        for (int y = 0; y < height; ++y) png_write_row(png, enlarger.Row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// A picture comes as a baseline JPEG file, a postcard's picture as a progressive one, and its thumbnail as an
/// interlaced PNG file, so that one look at the album meets every way of reading a large picture.
Encoding EncodingOf(std::string_view name) {
    if (name.starts_with("series")) return Encoding::BaselineJpeg;
    return name.ends_with("_small.jpg") ? Encoding::InterlacedPng : Encoding::ProgressiveJpeg;
}

Response Serve(const std::filesystem::path& served, const Request& request) {
    const std::string_view name = std::string_view(request.path).substr(request.path.rfind('/') + 1);
    const Response file = ServeFile(served, kFolder + std::string(name));
    if (file.status != 200 || !name.ends_with(".jpg")) return file;
    std::ifstream stream(file.file, std::ios::binary);
    const Picture picture = DecodeJpeg(std::string(std::istreambuf_iterator<char>(stream), {}));
    switch (EncodingOf(name)) {
        case Encoding::BaselineJpeg: return {.body = EncodeJpeg(picture, false), .contentType = file.contentType};
        case Encoding::ProgressiveJpeg: return {.body = EncodeJpeg(picture, true), .contentType = file.contentType};
        case Encoding::InterlacedPng: return {.body = EncodeInterlacedPng(picture), .contentType = "image/png"};
    }
    return file;
}

}  // namespace

LargePictures::LargePictures(Context& context) {
    if (!context.GetOptions().largePostcardPictures) return;
    context.Route(std::string("/") + kFolder, std::bind_front(Serve, context.GetOptions().servedFolder));
}

}  // namespace KilnSandbox
