#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/Color32.h"

namespace Kiln {

/// No picture or render target is wider or taller than this many pixels.
inline constexpr int kMaxPictureSide = 4096;

/// Pixels in memory: straight (not premultiplied) alpha, rows from top to bottom as in a picture file.
/// A plain value, so any thread may use it.
class Bitmap {
public:
    Bitmap() = default;
    /// Throws when a side is negative or above `kMaxPictureSide`.
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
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

/// Decodes a PNG or JPEG file, known by its magic. Throws when it is neither, damaged or oversized. Any thread.
Bitmap DecodeImage(std::string_view bytes);

struct PictureSize {
    int width = 0;
    int height = 0;
};

/// The size of a JPEG file's picture, from its header alone; none for other bytes. Throws when the header is damaged
/// or the size out of range. Any thread.
std::optional<PictureSize> JpegSize(std::string_view bytes);

/// The bytes of a PNG file: 32-bit, or 24-bit without `alpha`. Throws for an empty bitmap. Any thread.
std::string EncodePng(const Bitmap& bitmap, bool alpha = true);

}  // namespace Kiln
