// Reads and writes PNG files: a row at a time where the picture is to shrink, whole where it keeps its size.
#include <png.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JumpingDecoder.h"
#include "platform/engine/render/PictureFiles.h"
#include "platform/engine/render/Shrinker.h"

namespace Kiln {
namespace {

/// Reads a PNG file a row at a time, so that a picture that is to shrink never takes its full size. The rows of an
/// interlaced file come in seven passes, each of every so many pixels of every so many rows, and each pixel goes
/// straight to the place in the result that it lends to.
class PngRowReader : JumpingDecoder {
public:
    explicit PngRowReader(std::string_view bytes) : bytes(bytes) {}
    ~PngRowReader() { png_destroy_read_struct(&png, &info, nullptr); }

    /// Empty when the picture is to keep its size.
    std::optional<Bitmap> ReadShrunk(PictureSize drawn) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, [](png_structp, png_const_charp) {});
        if (png) info = png_create_info_struct(png);
        if (!info) throw std::bad_alloc();
        Step("PNG", [&] {
            png_set_read_fn(png, this, ReadBytes);
            png_read_info(png, info);
        });
        const PictureSize whole{static_cast<int>(png_get_image_width(png, info)),
                                static_cast<int>(png_get_image_height(png, info))};
        RequireInRange(whole);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        if (wanted == whole) return std::nullopt;

        // Without interlace handling, each row that the reader gives is one of the current pass alone.
        const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        Step("PNG", [&] {
            png_set_expand(png);
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
            png_read_update_info(png, info);
        });
        if (png_get_rowbytes(png, info) != whole.width * sizeof(Color32))
            throw std::runtime_error("Bad PNG picture: its rows are not of 8-bit RGBA pixels");
        Shrinker shrinker(whole, wanted, interlaced ? Shrinker::Arrival::AnyOrder : Shrinker::Arrival::TopToBottom);
        std::vector<Color32> row(whole.width);
        const auto read = [&] { png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr); };
        Step("PNG", [&] {
            if (!interlaced) {
                for (int y = 0; y < whole.height; ++y) {
                    read();
                    shrinker.Add(row.data());
                }
                return;
            }
            for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
                const auto width = static_cast<size_t>(PNG_PASS_COLS(whole.width, pass));
                const int height = static_cast<int>(PNG_PASS_ROWS(whole.height, pass));
                // The reader skips a pass that holds no pixels.
                if (width == 0) continue;
                for (int passRow = 0; passRow < height; ++passRow) {
                    read();
                    shrinker.Add(static_cast<int>(PNG_ROW_FROM_PASS_ROW(passRow, pass)), std::span(row).first(width),
                                 PNG_PASS_START_COL(pass), 1 << PNG_PASS_COL_SHIFT(pass));
                }
            }
        });
        return std::move(shrinker).Finish();
    }

private:
    static PngRowReader& Of(png_structp png) { return *static_cast<PngRowReader*>(png_get_io_ptr(png)); }

    [[noreturn]] static void Fail(png_structp png, png_const_charp text) {
        static_cast<PngRowReader*>(png_get_error_ptr(png))->Jump(text);
    }

    static void ReadBytes(png_structp png, png_bytep into, size_t count) {
        PngRowReader& self = Of(png);
        if (count > self.bytes.size() - self.offset) png_error(png, "the file ends too soon");
        std::copy_n(self.bytes.data() + self.offset, count, into);
        self.offset += count;
    }

    std::string_view bytes;
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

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

Bitmap DecodePngFile(std::string_view bytes, PictureSize drawn) {
    if (std::optional<Bitmap> shrunk = PngRowReader(bytes).ReadShrunk(drawn)) return std::move(*shrunk);
    Bitmap picture = DecodePng(bytes);
    const PictureSize wanted = SizeToDecode(picture.Size(), drawn);
    if (wanted == picture.Size()) return picture;
    return Shrink(picture, wanted);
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
