#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/Bitmap.h"

namespace Kiln {

/// A glyph chosen by shaping. Lengths are in ems, y up.
struct FaceGlyph {
    uint32_t id = 0;
    size_t character = 0;  ///< Index of the first character that it stands for.
    float advance = 0;
    Vec2 offset{0};
};

struct GlyphLook {
    int pixelSize = 0;
    bool bold = false;
    int outlineQuarterPixels = 0;  ///< How far the shape is grown on every side.

    bool operator==(const GlyphLook&) const = default;
};

struct GlyphPicture {
    Bitmap bitmap;
    int left = 0;  ///< From the pen to the bitmap's left edge.
    int top = 0;   ///< From the baseline up to the bitmap's top edge.
    bool coloured = false;
};

/// The outlines or colour pictures of one font file. Made on any thread, used by one at a time.
class FontFace {
public:
    /// Takes the first face of an OpenType file or collection. Throws when it is damaged or oversized.
    explicit FontFace(std::string bytes);
    ~FontFace();

    /// Differs between all faces of a process, so it can key a cache that outlives the face.
    uint64_t Id() const { return id; }
    bool Has(char32_t character) const;
    bool IsColoured() const;

    /// Shapes `length` characters from `start`, left to right; the rest of `text` is context.
    std::vector<FaceGlyph> Shape(std::u32string_view text, size_t start, size_t length) const;
    /// An empty picture for a blank or unusable glyph. Outline glyphs are white.
    GlyphPicture Rasterise(uint32_t glyph, const GlyphLook& look) const;

private:
    struct Handles;

    std::string bytes;
    std::unique_ptr<Handles> handles;
    uint64_t id;
};

/// The box that stands for a character that no font has.
inline constexpr float kMissingGlyphAdvance = 0.7f;
GlyphPicture RasteriseMissingGlyph(const GlyphLook& look);

}  // namespace Kiln
