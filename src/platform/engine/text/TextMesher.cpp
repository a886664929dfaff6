/*
 * Turns arranged lines into textured, coloured quads. AppendGlyphQuads runs a Mesher over the
 * whole text once per layer, from back to front, so the order of the quads is the order of
 * painting. The Mesher moves a pen along each baseline, rounds glyph origins to raster pixels and
 * takes each picture from the glyph atlas. RasterScaleFor picks the resolution of those pictures,
 * apart from the size of the quads.
 */
#include "platform/engine/text/TextMesher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/text/GlyphAtlas.h"

namespace Kiln {
namespace {

constexpr float kSmallestGlyphPixels = 6;
// Beyond these bounds a picture is stretched: the quad keeps its size, as unitsPerPixel is worked
// out from the clamped value.
constexpr float kLargestGlyphPixels = 192;
constexpr float kLargestOutlinePixels = 24;
// Sideways shift per unit of height: a point 10 above the baseline moves 2 to the right.
constexpr float kItalicSlant = 0.2f;
constexpr float kScalesPerDoubling = 2;
/// In steps: a glyph may be stretched this little before the next scale is used.
constexpr float kStretchAllowance = 0.15f;

/// One coat of the whole text.
struct Layer {
    std::optional<Color> color;  ///< None: the text's own.
    // How far the glyph shapes are widened, in layout units like `shift`.
    float growth = 0;
    Vec2 shift{0};
};

struct Mesher {
    void AddLayer(const Layer& layer) {
        for (const TextLine& line : layout.lines) {
            Vec2 pen(line.left, line.Baseline());
            AddGlyphs(text, line.first, line.end, layer, pen);
            // The pen is passed by reference, so the mark starts where the line's glyphs ended.
            if (line.ellipsis) AddGlyphs(layout.ellipsis, 0, layout.ellipsis.glyphs.size(), layer, pen);
        }
    }

    void AddGlyphs(const ShapedText& source, size_t first, size_t end, const Layer& layer, Vec2& pen) {
        for (const ShapedGlyph& glyph : std::span(source.glyphs).subspan(first, end - first)) {
            if (glyph.kind == GlyphKind::Ink || glyph.kind == GlyphKind::Missing) {
                // Glyph offsets point up while the layout points down, hence the minus.
                const Vec2 origin = pen + Vec2(glyph.offset.x, -glyph.offset.y) * layout.scale + layer.shift;
                // Rounds to whole raster pixels: at scale 2, 3.3 becomes 3.5. The pen itself stays
                // unrounded, so errors do not add up along the line.
                AddGlyph(glyph, source.spans[glyph.span], layer, glm::round(origin * rasterScale) / rasterScale);
            }
            pen.x += glyph.advance * layout.scale;
        }
    }

    void AddGlyph(const ShapedGlyph& glyph, const TextSpan& span, const Layer& layer, Vec2 origin) {
        const float size = span.size * layout.scale;
        // Written this way round to turn away NaN as well; the size is divided by and into below.
        if (!(size > 0)) return;
        // A size of 28 at a raster scale of 1.414 gives 40 pixels, each 0.7 units wide.
        const float pixelSize = std::clamp(std::round(size * rasterScale), kSmallestGlyphPixels, kLargestGlyphPixels);
        const float unitsPerPixel = size / pixelSize;
        const float growth = std::clamp(layer.growth / unitsPerPixel, 0.0f, kLargestOutlinePixels);
        // Growth is looked up in quarter pixels, so outlines of nearly the same width share a
        // picture.
        const GlyphLook look{static_cast<int>(pixelSize), span.bold, static_cast<int>(std::lround(growth * 4))};
        const AtlasGlyph picture = GlyphAtlas::Find(glyph.face, glyph.id, look);
        // Glyphs with colours of their own get no shadow or outline.
        if (picture.pixels.IsEmpty() || (picture.coloured && layer.color)) return;

        // A tag's colour is also multiplied by the style's alpha, so fading the style fades tagged
        // text with it.
        const Color own = span.color ? span.color->WithAlpha(span.color->a * style.color.a) : style.color;
        const Color shown = layer.color ? layer.color->WithAlpha(layer.color->a * own.a) : own;
        // White leaves the colours of a coloured picture as they are; just the alpha is applied.
        const Color32 color = Color32::From(picture.coloured ? Color::White().WithAlpha(own.a) : shown);
        const float slant = span.italic && !picture.coloured ? kItalicSlant : 0;
        const auto corner = [&](float across, float down) {
            const float x = (picture.pixels.x + picture.pixels.width * across) * unitsPerPixel;
            const float y = (picture.pixels.y + picture.pixels.height * down) * unitsPerPixel;
            // y is negative above the baseline, so subtracting y * slant leans the top to the
            // right. The texture's v runs opposite to y, hence 1 - down.
            quads.push_back({{origin.x + x - y * slant, origin.y + y, 0},
                             {picture.uv.x + picture.uv.width * across, picture.uv.y + picture.uv.height * (1 - down)},
                             color});
        };
        // TextBlock::AppendTriangles depends on this order of corners.
        corner(0, 0);
        corner(1, 0);
        corner(1, 1);
        corner(0, 1);
    }

    std::vector<Vertex>& quads;
    const ShapedText& text;
    const TextLayout& layout;
    const TextStyle& style;
    float rasterScale;
};

}  // namespace

float RasterScaleFor(float pixelsPerUnit) {
    // Zero, NaN and infinity have no usable logarithm.
    if (!std::isnormal(pixelsPerUnit)) return 1;
    // 1.5 gives ceil(1.17 - 0.15) = 2 steps, a scale of 2, while 1.05 gives 0 steps and is
    // stretched from scale 1. The absolute value admits mirrored text.
    const float step = std::ceil(std::log2(std::abs(pixelsPerUnit)) * kScalesPerDoubling - kStretchAllowance);
    return std::exp2(step / kScalesPerDoubling);
}

void AppendGlyphQuads(std::vector<Vertex>& quads, const ShapedText& text, const TextLayout& layout,
                      const TextStyle& style, float rasterScale) {
    Mesher mesher{quads, text, layout, style, rasterScale};
    // The shadow grows by the outline's width, so it is cast by the outlined shape.
    if (style.shadowOffset != Vec2(0)) mesher.AddLayer({style.shadowColor, style.outlineWidth, style.shadowOffset});
    if (style.outlineWidth > 0) mesher.AddLayer({style.outlineColor, style.outlineWidth});
    mesher.AddLayer({});
}

}  // namespace Kiln
