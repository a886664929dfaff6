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

#include "sandbox/Options.h"
#include "sandbox/StaticFiles.h"

namespace KilnSandbox {
namespace {

constexpr const char* kFolder = "quillon/postcards/";
constexpr int kQuality = 90;
constexpr int kChannels = 3;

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

/// One row of the picture enlarged to `width` x `height`, by linear interpolation.
void EnlargedRow(const Picture& picture, int width, int height, int y, std::vector<unsigned char>& row) {
    const auto place = [](int target, int targetLength, int sourceLength) {
        const double at = std::clamp((target + 0.5) * sourceLength / targetLength - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(at);
        return std::tuple(first, std::min(first + 1, sourceLength - 1), at - first);
    };
    const auto [top, bottom, down] = place(y, height, picture.height);
    const auto sample = [&](int x, int sourceY, int channel) {
        return picture.rgb[(static_cast<std::size_t>(sourceY) * picture.width + x) * kChannels + channel];
    };
    for (int x = 0; x < width; ++x) {
        const auto [left, right, across] = place(x, width, picture.width);
        for (int channel = 0; channel < kChannels; ++channel) {
            const double upper = sample(left, top, channel) * (1 - across) + sample(right, top, channel) * across;
            const double lower = sample(left, bottom, channel) * (1 - across) + sample(right, bottom, channel) * across;
            row[static_cast<std::size_t>(x) * kChannels + channel] =
                static_cast<unsigned char>(std::lround(upper * (1 - down) + lower * down));
        }
    }
}

std::string EncodeEnlarged(const Picture& picture) {
    const double scale = static_cast<double>(LargePictures::kSide) / std::max(picture.width, picture.height);
    const int width = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(picture.height * scale)));

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* file = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &file, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = kChannels;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * kChannels);
    for (int y = 0; y < height; ++y) {
        EnlargedRow(picture, width, height, y, row);
        unsigned char* rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(file, &std::free);
    return std::string(reinterpret_cast<const char*>(file), size);
}

Response Serve(const std::filesystem::path& served, const Request& request) {
    const std::string_view name = std::string_view(request.path).substr(request.path.rfind('/') + 1);
    const Response file = ServeFile(served, kFolder + std::string(name));
    if (file.status != 200 || !name.ends_with(".jpg")) return file;
    std::ifstream stream(file.file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(stream), {});
    return {.body = EncodeEnlarged(DecodeJpeg(bytes)), .contentType = file.contentType};
}

}  // namespace

LargePictures::LargePictures(Context& context) {
    if (!context.GetOptions().largePostcardPictures) return;
    context.Route(std::string("/") + kFolder, std::bind_front(Serve, context.GetOptions().servedFolder));
}

}  // namespace KilnSandbox
