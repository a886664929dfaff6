// Reads PNG files a row at a time, passing over every chunk that holds no pixels, and writes them.
#include <png.h>

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JumpingDecoder.h"
#include "platform/engine/render/PictureFiles.h"
#include "platform/engine/render/Shrinker.h"

namespace Kiln {
namespace {

/// Reads a PNG file a row at a time: into the result where the picture keeps its size, and otherwise through a
/// shrinker, so that a picture that is to shrink never takes its full size. The rows of an interlaced file come in
/// seven passes, each of every so many pixels of every so many rows; when it shrinks, each pixel goes straight to the
/// place in the result that it lends to. Only the chunks that hold the pixels are read: every ancillary one, such as
/// text, compressed or not, is passed over uninflated and unchecked, so that a file costs its pixels whatever else it
/// carries.
class PngReader : JumpingDecoder {
public:
    explicit PngReader(std::string_view bytes) : bytes(bytes) {}
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }

    Bitmap Read(PictureSize drawn) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, [](png_structp, png_const_charp) {});
        if (png) info = png_create_info_struct(png);
        if (!info) throw std::bad_alloc();
        Step("PNG", [&] {
            png_set_read_fn(png, this, ReadBytes);
            // Every chunk but the header, the palette, the transparency, the data and the end, known or not.
            png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
            png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_QUIET_USE);
            png_read_info(png, info);
        });
        const PictureSize whole{static_cast<int>(png_get_image_width(png, info)),
                                static_cast<int>(png_get_image_height(png, info))};
        RequireInRange(whole);
        const PictureSize wanted = SizeToDecode(whole, drawn);
        const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        const bool shrinks = wanted != whole;
        Step("PNG", [&] {
            png_set_expand(png);
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
            // Without it, each row that the reader gives is one of the current pass alone.
            if (!shrinks) png_set_interlace_handling(png);
            png_read_update_info(png, info);
        });
        if (png_get_rowbytes(png, info) != whole.width * sizeof(Color32))
            throw std::runtime_error("Bad PNG picture: its rows are not of 8-bit RGBA pixels");
        if (!shrinks) return ReadWhole(whole);
        Shrinker shrinker(whole, wanted, interlaced ? Shrinker::Arrival::AnyOrder : Shrinker::Arrival::TopToBottom);
        Step("PNG", [&] { interlaced ? ReadPasses(shrinker, whole) : ReadRows(shrinker, whole); });
        return std::move(shrinker).Finish();
    }

private:
    static PngReader& Of(png_structp png) { return *static_cast<PngReader*>(png_get_io_ptr(png)); }

    [[noreturn]] static void Fail(png_structp png, png_const_charp text) {
        static_cast<PngReader*>(png_get_error_ptr(png))->Jump(text);
    }

    static void ReadBytes(png_structp png, png_bytep into, size_t count) {
        PngReader& self = Of(png);
        if (count > self.bytes.size() - self.offset) png_error(png, "the file ends too soon");
        std::copy_n(self.bytes.data() + self.offset, count, into);
        self.offset += count;
    }

    /// Each pass of an interlaced file fills in the rows that earlier ones left.
    Bitmap ReadWhole(PictureSize whole) {
        Bitmap bitmap(whole.width, whole.height);
        std::vector<png_bytep> rows(whole.height);
        for (int y = 0; y < whole.height; ++y) rows[y] = reinterpret_cast<png_bytep>(&bitmap.At(0, y));
        Step("PNG", [&] { png_read_image(png, rows.data()); });
        return bitmap;
    }

    void ReadRow() { png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr); }

    void ReadRows(Shrinker& shrinker, PictureSize whole) {
        row.resize(whole.width);
        for (int y = 0; y < whole.height; ++y) {
            ReadRow();
            shrinker.Add(row.data());
        }
    }

    void ReadPasses(Shrinker& shrinker, PictureSize whole) {
        row.resize(whole.width);
        for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
            const auto width = static_cast<size_t>(PNG_PASS_COLS(whole.width, pass));
            const int height = static_cast<int>(PNG_PASS_ROWS(whole.height, pass));
            // The reader skips a pass that holds no pixels.
            if (width == 0) continue;
            for (int passRow = 0; passRow < height; ++passRow) {
                ReadRow();
                shrinker.Add(static_cast<int>(PNG_ROW_FROM_PASS_ROW(passRow, pass)), std::span(row).first(width),
                             PNG_PASS_START_COL(pass), 1 << PNG_PASS_COL_SHIFT(pass));
            }
        }
    }

    std::string_view bytes;
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<Color32> row;
};

struct PngImage : png_image {
    PngImage() : png_image{} { version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(this); }

    void Check(int succeeded) const {
        if (!succeeded) throw std::runtime_error(fmt::format("Bad PNG picture: {}", message));
    }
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

Bitmap DecodePngFile(std::string_view bytes, PictureSize drawn) {
    return PngReader(bytes).Read(drawn);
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
