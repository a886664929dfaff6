/*
 * Makes, edits, decodes and encodes pictures held as rows of four-byte pixels. Decoding looks at
 * the leading magic bytes and hands the file to the PNG or JPEG reader, while JPEG encoding lends
 * the encoder one row at a time. Every bitmap made with a size is checked against the limit first
 * and then reported to an optional test hook, which a mutex guards because pictures may be made on
 * any thread.
 */
#include "platform/engine/render/Bitmap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/base/PerModule.h"
#include "platform/engine/render/PictureFiles.h"

namespace Kiln {
namespace {

// EncodeJpeg hands rows over as raw bytes with sizeof(Color32) channels to a pixel, so padding
// here would garble them.
static_assert(sizeof(Color32) == 4);

/// The test hook of `SetPictureHook`.
struct Seam {
    std::mutex mutex;
    Delegate<void(PictureEvent, PictureSize)> hook;
};
PerModule<Seam> seam;

}  // namespace

void ReportPictureEvent(PictureEvent event, PictureSize size) {
    Seam* const present = seam.IfCreated();
    if (!present) return;
    // The hook is copied under the lock and called after it, so a hook that blocks or sets another
    // hook does not hold up other threads.
    std::unique_lock lock(present->mutex);
    const auto hook = present->hook;
    lock.unlock();
    hook(event, size);
}

void RequireInRange(PictureSize size) {
    if (size.width < 0 || size.height < 0 || size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        throw std::runtime_error(fmt::format("A picture of {} x {} pixels is out of range", size.width, size.height));
    }
}

Bitmap::Bitmap(int width, int height, Color32 fill) : width(width), height(height) {
    RequireInRange({width, height});
    ReportPictureEvent(PictureEvent::Made, {width, height});
    if (width == 0 || height == 0) return;
    const std::vector<Color32> row(width, fill);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    // Clips to both bitmaps: a source 10 wide pasted at x = -3 fills columns 0 to 6 from its
    // columns 3 to 9.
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
        // Divides by alpha, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The cap catches a channel larger than its alpha.
        for (uint8_t* channel : {&pixel->r, &pixel->g, &pixel->b}) {
            *channel = static_cast<uint8_t>(std::min(255, (*channel * 255 + alpha / 2) / alpha));
        }
    }
}

PictureSize PictureSize::Union(PictureSize other) const {
    return {std::max(width, other.width), std::max(height, other.height)};
}

PictureSize SizeToDecode(PictureSize picture, PictureSize drawn) {
    if (!drawn.IsKnown() || !picture.IsKnown()) return picture;
    // The larger ratio wins so that both sides cover: 1000 x 500 drawn at 100 x 100 scales by 0.2
    // to 200 x 100.
    const double scale =
        std::max(static_cast<double>(drawn.width) / picture.width, static_cast<double>(drawn.height) / picture.height);
    if (scale >= 1) return picture;
    // A hair below a whole number is that number: the side that decides the scale comes out exactly as drawn.
    constexpr double kRounding = 1e-6;
    const auto side = [&](int length) { return std::max(1, static_cast<int>(std::ceil(length * scale - kRounding))); };
    return {side(picture.width), side(picture.height)};
}

Bitmap DecodeImage(std::string_view bytes, PictureSize drawn) {
    if (bytes.starts_with(kPngMagic)) return DecodePngFile(bytes, drawn);
    if (bytes.starts_with(kJpegMagic)) return DecodeJpegFile(bytes, drawn);
    throw std::runtime_error("The picture is neither PNG nor JPEG");
}

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    if (!bytes.starts_with(kJpegMagic)) return std::nullopt;
    return ReadJpegSize(bytes);
}

void SetPictureHook(Delegate<void(PictureEvent, PictureSize)> hook) {
    const std::scoped_lock lock(seam->mutex);
    // The swap leaves the old hook in the parameter, which is destroyed only after the lock is
    // released.
    std::swap(seam->hook, hook);
}

std::string EncodeJpeg(const Bitmap& bitmap, const JpegOptions& options) {
    if (bitmap.Empty()) throw std::runtime_error("An empty picture cannot be encoded");
    const JpegPixels pixels{
        .width = bitmap.Width(), .height = bitmap.Height(), .channels = sizeof(Color32), .row = [&](int y) {
            return reinterpret_cast<const unsigned char*>(&bitmap.At(0, y));
        }};
    return EncodeJpeg(pixels, options);
}

}  // namespace Kiln
