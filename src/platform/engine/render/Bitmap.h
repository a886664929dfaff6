#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/engine/render/Color32.h"
#include "platform/engine/render/JpegEncoder.h"

namespace Kiln {

/// No picture or render target is wider or taller than this many pixels.
inline constexpr int kMaxPictureSide = 4096;

/// A width and a height in pixels. Zero on either side means unknown.
struct PictureSize {
    int width = 0;
    int height = 0;

    bool IsKnown() const { return width > 0 && height > 0; }
    /// At least as large as either, in each direction.
    PictureSize Union(PictureSize other) const;
    /// Whether it is at least as large as `other` in each direction.
    bool Covers(PictureSize other) const { return width >= other.width && height >= other.height; }
    bool operator==(const PictureSize&) const = default;
};

/// Pixels in memory: straight (not premultiplied) alpha, rows from top to bottom as in a picture file.
/// A plain value, so any thread may use it.
class Bitmap {
public:
    Bitmap() = default;
    /// Throws when a side is negative or above `kMaxPictureSide`.
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    PictureSize Size() const { return {width, height}; }
    bool Empty() const { return pixels.empty(); }

    /// Unchecked; `y` counts from the top.
    Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Color32& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::span<Color32> Pixels() { return pixels; }
    std::span<const Color32> Pixels() const { return pixels; }

    /// Copies `source` with its top-left corner at (x, y), without blending; what falls outside is dropped.
    void Paste(const Bitmap& source, int x, int y);
    /// Turns premultiplied pixels, as rasterisers and render targets give them, into straight ones.
    void Unpremultiply();

private:
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

/// The size at which a picture of `picture` pixels is decoded to be drawn at `drawn`: the smallest of the same shape
/// that still covers `drawn`, and never larger than the picture itself. An unknown `drawn` keeps the picture's size.
PictureSize SizeToDecode(PictureSize picture, PictureSize drawn);

/// Decodes a PNG or JPEG file, known by its magic, at `SizeToDecode`. A JPEG file is read at the nearest larger eighth
/// of its size, a PNG file a row at a time (an interlaced one a row of a pass at a time), and either is shrunk as it is
/// read, so that no picture is made at a larger size. A JPEG file in several scans, such as a progressive one, is held
/// whole in the decoder, as the coefficients of its blocks, packed; only one such decode runs at a time in the
/// process, and the others wait for it; its packed coefficients may take `JpegCoefficientBudget`, and it may have
/// `kMaxJpegScans` (both in `JpegLayout.h`). Throws when it is neither, damaged, oversized or past these limits. Any
/// thread.
Bitmap DecodeImage(std::string_view bytes, PictureSize drawn = {});

/// Each pixel of the result is the mean of the area of `source` that it covers, weighted by opacity, so that
/// transparent pixels lend no colour. `size` is no larger than the source. Any thread.
Bitmap Shrink(const Bitmap& source, PictureSize size);

/// What a test may watch of pictures being made and decoded.
enum class PictureEvent {
    Made,         ///< A bitmap of the size given is made.
    TurnAwaited,  ///< A file, of the size given, that the decoder holds whole waits for the turn that another has.
    TurnTaken,    ///< Such a file takes the turn to be decoded; until its decode ends, any other waits.
};

/// The seam: told of each event, on the thread where it happens; told of `PictureEvent::TurnTaken`, it holds the turn.
void SetPictureHook(Delegate<void(PictureEvent, PictureSize)> hook);

/// The size of a JPEG file's picture, from its header alone; none for other bytes. Throws when the header is damaged
/// or the size out of range. Any thread.
std::optional<PictureSize> JpegSize(std::string_view bytes);

/// The bytes of a PNG file: 32-bit, or 24-bit without `alpha`. Throws for an empty bitmap. Any thread.
std::string EncodePng(const Bitmap& bitmap, bool alpha = true);

/// The bytes of a JPEG file of the bitmap's colour, its alpha ignored. Throws for an empty bitmap. Any thread.
std::string EncodeJpeg(const Bitmap& bitmap, const JpegOptions& options = {});

}  // namespace Kiln
