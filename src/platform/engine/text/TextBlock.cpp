/*
 * Turns a styled string into glyph quads in three steps, shaping, arranging and meshing, and keeps
 * the result of each in one shared cache. Setters lower the stage that the cache counts as
 * reached. Readers pull: Quads asks Arranged, which asks Shaped, and each redoes its step if the
 * stage is too low. The caret functions read the same glyphs and lines that are drawn, so both
 * agree on positions.
 */
#include "platform/engine/text/TextBlock.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/text/Fonts.h"
#include "platform/engine/text/TextMesher.h"

namespace Kiln {
namespace {

// Compares the fields whose change throws the shaped glyphs away. A field that ShapeText reads has
// to be listed here, or SetStyle would keep glyphs made for its old value.
bool ShapesAlike(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.fontStyle == b.fontStyle && a.markup == b.markup &&
           a.letterSpacing == b.letterSpacing;
}

/// Moves upright text onto whole pixels, where its glyphs are sharp.
Mat4 SnappedToPixels(const Batcher& batcher, const Mat4& model) {
    const Mat4 matrix = batcher.ViewProjection() * model;
    // No rotation or shear, and neither axis collapsed, since the shift is divided by both scales
    // below. Mirrored text passes.
    const bool upright = matrix[0].y == 0 && matrix[1].x == 0 && matrix[0].x != 0 && matrix[1].y != 0;
    // A w other than 1 would need a perspective division, which the sums below leave out.
    if (!upright || matrix[3].w != 1) return model;
    const Vec2 half = batcher.TargetSize() / 2.0f;
    // From -1..1 to pixels: on a target 800 wide, x = 0.101 gives 1.101 * 400 = 440.4.
    const Vec2 origin = (Vec2(matrix[3]) + 1.0f) * half;
    // The pixel error is turned back into model units, as the translation is applied before the
    // model's own scale. With 440.4 rounded to 440 and 2 pixels to a unit, the shift is -0.2.
    const Vec2 shift = (glm::round(origin) - origin) / (Vec2(matrix[0].x, matrix[1].y) * half);
    return glm::translate(model, Vec3(shift, 0));
}

}  // namespace

/// Each stage stands on the one before.
struct TextBlock::Cache {
    // The order matters: stages are compared with < and std::min.
    enum class Stage { Nothing, Shaped, Arranged, Meshed };

    // Can lower the stage but not raise it, so SetBox after SetText does not hide that shaping is
    // still due.
    void FallBackTo(Stage stage) { reached = std::min(reached, stage); }

    Stage reached = Stage::Nothing;
    // The Fonts::Revision() that `shaped` belongs to.
    std::uint64_t fontRevision = 0;
    ShapedText shaped;
    TextLayout layout;
    std::vector<Vertex> quads;
    // The scale that `quads` were made for; another one means meshing again.
    float rasterScale = 0;
};

// These four are defined here because unique_ptr needs the complete Cache to destroy it. A
// moved-from block has no cache, so assign to it before using it again.
TextBlock::TextBlock() : cache(std::make_unique<Cache>()) {}
TextBlock::TextBlock(TextBlock&&) noexcept = default;
TextBlock& TextBlock::operator=(TextBlock&&) noexcept = default;
TextBlock::~TextBlock() = default;

void TextBlock::SetText(std::string_view utf8) {
    if (text == utf8) return;
    text = utf8;
    cache->FallBackTo(Cache::Stage::Nothing);
}

void TextBlock::SetStyle(const TextStyle& value) {
    if (style == value) return;
    // Has to run before the assignment, as it compares the old style with the new. Even a mere
    // colour change drops the quads, because colours are stored in their vertices.
    cache->FallBackTo(ShapesAlike(style, value) ? Cache::Stage::Shaped : Cache::Stage::Nothing);
    style = value;
}

void TextBlock::SetBox(Vec2 size) {
    if (box == size) return;
    box = size;
    // The box plays no part in shaping, so the glyphs are kept.
    cache->FallBackTo(Cache::Stage::Shaped);
}

Vec2 TextBlock::Measure(float maxWidth) const {
    // Flows into a temporary layout, so asking about another width leaves the cached one alone.
    return FlowText(Shaped().shaped, style, maxWidth).Bounds().Size();
}

Rect TextBlock::Bounds() const {
    return Arranged().layout.Bounds();
}

int TextBlock::LineCount() const {
    // Counts the lines left after overflow handling, not those that were cut off.
    return static_cast<int>(Arranged().layout.lines.size());
}

const std::string& TextBlock::PlainText() const {
    return Shaped().shaped.plain;
}

Rect TextBlock::CaretAt(size_t offset) const {
    const Cache& done = Arranged();
    const std::vector<ShapedGlyph>& glyphs = done.shaped.glyphs;
    // The first glyph at or after the offset; this relies on glyphs being sorted by byte. An
    // offset past the end gives glyphs.size().
    const size_t next = std::ranges::lower_bound(glyphs, offset, {}, &ShapedGlyph::byte) - glyphs.begin();
    // The last line that starts at or before that glyph. One exists, since the first line starts
    // at glyph 0. An offset where a new line starts therefore shows on the new line, not at the
    // end of the old one.
    const TextLine& line = *std::prev(std::ranges::upper_bound(done.layout.lines, next, {}, &TextLine::first));
    float x = line.left;
    // Stops at line.end, so an offset in text that was cut off puts the caret after the last glyph
    // kept.
    for (size_t i = line.first; i < std::min(next, line.end); ++i) x += glyphs[i].advance * done.layout.scale;
    return {x, line.top, 0, line.Height()};
}

size_t TextBlock::OffsetAt(Vec2 point) const {
    const Cache& done = Arranged();
    const std::vector<ShapedGlyph>& glyphs = done.shaped.glyphs;
    const std::vector<TextLine>& lines = done.layout.lines;
    const auto reachesPoint = [&](const TextLine& line) { return point.y < line.top + line.Height(); };
    // The search leaves out the last line and falls back to it, so a point below the text still
    // finds a line. A point above the text finds the first.
    const TextLine& line = *std::find_if(lines.begin(), std::prev(lines.end()), reachesPoint);
    float x = line.left;
    for (size_t i = line.first; i < line.end; ++i) {
        const float advance = glyphs[i].advance * done.layout.scale;
        // The middle of a glyph decides: with x = 20 and an advance of 10, a point at 24 lies
        // before it and one at 26 after. Glyphs inside a cluster offer no caret position.
        const bool pointIsBefore = glyphs[i].startsCluster && point.x < x + advance / 2;
        // Stopping at the line feed keeps the caret on this line; the offset after it belongs to
        // the next.
        if (pointIsBefore || glyphs[i].kind == GlyphKind::LineFeed) return glyphs[i].byte;
        x += advance;
    }
    return line.end < glyphs.size() ? glyphs[line.end].byte : done.shaped.plain.size();
}

void TextBlock::Draw(Batcher& batcher, const Mat4& model, Paint paint) const {
    if (text.empty() || paint.tint.a <= 0) return;
    paint.texture = Fonts::AtlasTexture();
    // Snapping alters just the matrix, so moving text reuses its quads while the raster scale
    // stays the same.
    batcher.DrawQuads(Quads(batcher.PixelsPerUnit(model)), SnappedToPixels(batcher, model), paint);
}

void TextBlock::AppendTriangles(std::vector<Vertex>& vertices, Vec2 topLeft, float pixelsPerUnit) const {
    const std::vector<Vertex>& quads = Quads(pixelsPerUnit);
    for (size_t first = 0; first < quads.size(); first += 4) {
        // Two triangles from the corners top left, top right, bottom right, bottom left, in the
        // order that AppendGlyphQuads writes them.
        for (const size_t corner : {0, 1, 2, 2, 3, 0}) {
            Vertex& vertex = vertices.emplace_back(quads[first + corner]);
            // Flips y: with topLeft.y = 10, a vertex 3 below the top ends up at 7.
            vertex.position = {topLeft.x + vertex.position.x, topLeft.y - vertex.position.y, 0};
        }
    }
}

TextBlock::Cache& TextBlock::Shaped() const {
    // The revision is checked on each read, so a change in the fonts needs no notice to the
    // blocks.
    if (cache->reached < Cache::Stage::Shaped || cache->fontRevision != Fonts::Revision()) {
        cache->shaped = ShapeText(text, style);
        cache->fontRevision = Fonts::Revision();
        // May also lower the stage: a layout and quads made from the old glyphs count as stale.
        cache->reached = Cache::Stage::Shaped;
    }
    return *cache;
}

TextBlock::Cache& TextBlock::Arranged() const {
    // Shaped() has to come first, as it may lower the stage that is tested here. The const methods
    // can refill the cache because it sits behind a pointer.
    if (Shaped().reached < Cache::Stage::Arranged) {
        cache->layout = ArrangeText(cache->shaped, style, box);
        cache->reached = Cache::Stage::Arranged;
    }
    return *cache;
}

const std::vector<Vertex>& TextBlock::Quads(float pixelsPerUnit) const {
    const float rasterScale = RasterScaleFor(pixelsPerUnit);
    // Arranged() stands left of the ||, so it runs even when the scale has changed too. Quads are
    // kept for one scale at a time; drawing a block at two scales in turn meshes it each time.
    if (Arranged().reached < Cache::Stage::Meshed || cache->rasterScale != rasterScale) {
        cache->quads.clear();
        AppendGlyphQuads(cache->quads, cache->shaped, cache->layout, style, rasterScale);
        cache->rasterScale = rasterScale;
        cache->reached = Cache::Stage::Meshed;
    }
    return cache->quads;
}

}  // namespace Kiln
