#include "platform/engine/render/Bitmap.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>

namespace Kiln {
namespace {

static_assert(sizeof(Color32) == 4);

constexpr std::string_view kPngMagic = "\x89PNG";
constexpr std::string_view kJpegMagic = "\xFF\xD8\xFF";
/// A progressive file can hold any number of scans, each of which costs a pass over the picture.
constexpr int kMaxJpegScans = 100;

struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(this); }

    void Check(int succeeded) const {
        if (!succeeded) throw std::runtime_error(fmt::format("Bad PNG picture: {}", message));
    }
};

Bitmap DecodePng(std::string_view bytes) {
    PngImage image;
    image.Check(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    image.Check(png_image_finish_read(&image, nullptr, bitmap.Pixels().data(), 0, nullptr));
    return bitmap;
}

/// The library reports failure by a jump, so each step runs in a frame that holds nothing to destroy.
class JpegReader {
public:
    JpegReader() {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;
        errors.error_exit = Fail;
        errors.emit_message = [](j_common_ptr common, int level) {
            const bool dataIsDamaged = level < 0;
            if (dataIsDamaged) Fail(common);
        };
        progress.progress_monitor = [](j_common_ptr common) {
            if (static_cast<JpegReader*>(common->client_data)->info.input_scan_number > kMaxJpegScans) Fail(common);
        };
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }

    PictureSize ReadSize(std::string_view bytes) {
        Step([&] {
            jpeg_create_decompress(&info);
            info.progress = &progress;
            jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            jpeg_read_header(&info, TRUE);
        });
        const PictureSize size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
        if (std::min(size.width, size.height) < 1 || std::max(size.width, size.height) > kMaxPictureSide) {
            throw std::runtime_error(
                fmt::format("A picture of {} x {} pixels is out of range", size.width, size.height));
        }
        return size;
    }

    Bitmap Read(std::string_view bytes) {
        const PictureSize size = ReadSize(bytes);
        Bitmap bitmap(size.width, size.height);
        Step([&] {
            info.out_color_space = JCS_EXT_RGBA;
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                auto* row = reinterpret_cast<JSAMPLE*>(&bitmap.At(0, static_cast<int>(info.output_scanline)));
                jpeg_read_scanlines(&info, &row, 1);
            }
        });
        return bitmap;
    }

private:
    template <class Work>
    void Step(Work work) {
        if (setjmp(escape) != 0) throw std::runtime_error(fmt::format("Bad JPEG picture: {}", message));
        work();
    }

    [[noreturn]] static void Fail(j_common_ptr common) {
        auto* self = static_cast<JpegReader*>(common->client_data);
        common->err->format_message(common, self->message);
        std::longjmp(self->escape, 1);
    }

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf escape{};
    char message[JMSG_LENGTH_MAX]{};
};

std::vector<uint8_t> WithoutAlpha(const Bitmap& bitmap) {
    std::vector<uint8_t> rgb(bitmap.Pixels().size() * 3);
    uint8_t* out = rgb.data();
    for (const Color32& pixel : bitmap.Pixels()) {
        *out++ = pixel.r;
        *out++ = pixel.g;
        *out++ = pixel.b;
    }
    return rgb;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill) : width(width), height(height) {
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        throw std::runtime_error(fmt::format("A picture of {} x {} pixels is out of range", width, height));
    }
    if (width == 0 || height == 0) return;
    const std::vector<Color32> row(width, fill);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width, width);
    if (left >= right) return;
    for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row) {
        std::copy_n(&source.At(left - x, row - y), right - left, &At(left, row));
    }
}

void Bitmap::Unpremultiply() {
    for (Color32 *pixel = pixels.data(), *end = pixel + pixels.size(); pixel != end; ++pixel) {
        const int alpha = pixel->a;
        if (alpha == 0 || alpha == 255) continue;
        for (uint8_t* channel : {&pixel->r, &pixel->g, &pixel->b}) {
            *channel = static_cast<uint8_t>(std::min(255, (*channel * 255 + alpha / 2) / alpha));
        }
    }
}

Bitmap DecodeImage(std::string_view bytes) {
    if (bytes.starts_with(kPngMagic)) return DecodePng(bytes);
    if (bytes.starts_with(kJpegMagic)) return JpegReader().Read(bytes);
    throw std::runtime_error("The picture is neither PNG nor JPEG");
}

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    if (!bytes.starts_with(kJpegMagic)) return std::nullopt;
    return JpegReader().ReadSize(bytes);
}

std::string EncodePng(const Bitmap& bitmap, bool alpha) {
    if (bitmap.Empty()) throw std::runtime_error("An empty picture cannot be encoded");
    PngImage image;
    image.width = bitmap.Width();
    image.height = bitmap.Height();
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const std::vector<uint8_t> rgb = alpha ? std::vector<uint8_t>() : WithoutAlpha(bitmap);
    const void* pixels = alpha ? static_cast<const void*>(bitmap.Pixels().data()) : rgb.data();

    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto file = std::make_unique_for_overwrite<char[]>(size);
    image.Check(png_image_write_to_memory(&image, file.get(), &size, 0, pixels, 0, nullptr));
    return std::string(file.get(), size);
}

}  // namespace Kiln
