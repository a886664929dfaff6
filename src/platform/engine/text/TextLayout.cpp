/*
 * Breaks shaped glyphs into lines and places them in a box. Flow does the breaking, line by line,
 * with FindLineEnd choosing where a line stops and MeasureLine its size. ArrangeText starts from
 * that flow, then flows again at smaller scales or cuts lines and glyphs off, as the overflow mode
 * asks. Alignment comes last because it needs the final widths and heights.
 */
#include "platform/engine/text/TextLayout.h"

#include <algorithm>
#include <limits>

namespace Kiln {
namespace {

/// Line metrics are the same for all fonts, so that a fallback never moves a line. They centre a Chinese character.
constexpr float kLineEms = 1.3f;
constexpr float kBaselineEms = 1.03f;
constexpr float kSmallestScale = 0.4f;
// Each try is 5 % smaller than the one before: 1, 0.95, 0.9025 and so on, which reaches the
// smallest scale on the 18th.
constexpr float kShrinkStep = 0.95f;
/// Lets a text fit a box that was sized from its own measure, whatever the rounding.
constexpr float kSlack = 1.0005f;

float Limit(float side) {
    // Infinity lets callers compare without a special case for an unlimited side. A side of 100
    // gives 100.05.
    return side > 0 ? side * kSlack : std::numeric_limits<float>::infinity();
}

bool IsBlank(const ShapedGlyph& glyph) {
    return glyph.kind == GlyphKind::Space || glyph.kind == GlyphKind::LineFeed;
}

// Returns the end of the line that starts at `first`. Advances are summed unscaled, so the caller
// divides `limit` by the scale.
size_t FindLineEnd(const std::vector<ShapedGlyph>& glyphs, size_t first, float limit) {
    size_t lastBreak = first;
    size_t lastCluster = first;
    float width = 0;
    for (size_t i = first; i < glyphs.size(); ++i) {
        const ShapedGlyph& glyph = glyphs[i];
        // A line feed belongs to the line that it ends.
        if (glyph.kind == GlyphKind::LineFeed) return i + 1;
        if (glyph.mayBreakBefore) lastBreak = i;
        if (glyph.startsCluster) lastCluster = i;
        width += glyph.advance;
        // Prefers the last allowed break, else cuts before the cluster that ran over. With
        // advances of 10 and a limit of 50, "abc defgh" overflows at "e" and breaks before "d".
        // Blanks may hang over the limit. A line keeps at least one cluster however narrow the
        // limit, without which Flow would not advance.
        if (width > limit && !IsBlank(glyph) && lastCluster > first) return lastBreak > first ? lastBreak : lastCluster;
    }
    return glyphs.size();
}

TextLine MeasureLine(const ShapedText& text, const TextStyle& style, size_t first, size_t end, float scale) {
    // A line without glyphs takes its height from the style, so empty text still has room for a
    // caret.
    TextLine line{.first = first, .end = end, .em = first == end ? style.size * scale : 0};
    float pen = 0;
    for (size_t i = first; i < end; ++i) {
        const ShapedGlyph& glyph = text.glyphs[i];
        pen += glyph.advance * scale;
        // Updated at visible glyphs, so blanks between words count and those at the end do not.
        if (!IsBlank(glyph)) line.width = pen;
        // Blanks count here, so a line holding just a line feed gets a height.
        line.em = std::max(line.em, text.spans[glyph.span].size * scale);
    }
    return line;
}

TextLayout Flow(const ShapedText& text, const TextStyle& style, float maxWidth, float scale) {
    // Scaling the limit instead of the glyphs: a width of 100 at scale 0.5 holds about 200 units
    // of unscaled advance.
    const float limit = Limit(style.wrap ? maxWidth : 0) / scale;
    TextLayout layout;
    layout.scale = scale;
    float top = 0;
    for (size_t first = 0;;) {
        const size_t end = FindLineEnd(text.glyphs, first, limit);
        TextLine& line = layout.lines.emplace_back(MeasureLine(text, style, first, end, scale));
        line.top = top;
        // The factor spaces the tops of lines apart and leaves a line's own height as it is.
        top += line.Height() * style.lineSpacing;
        // Text that ends in a line feed gets one more, empty line: "a" and a line feed make two.
        const bool fed = end > first && text.glyphs[end - 1].kind == GlyphKind::LineFeed;
        if (end == text.glyphs.size() && !fed) return layout;
        first = end;
    }
}

bool Fits(const TextLayout& layout, Vec2 box) {
    const Rect bounds = layout.Bounds();
    return bounds.width <= Limit(box.x) && bounds.height <= Limit(box.y);
}

// Cuts a line to whole clusters within `limit`. It compares unscaled advances, which holds because
// truncation happens at scale 1. If nothing fits, or the limit is negative, the line is left
// without glyphs.
void Shorten(TextLine& line, const ShapedText& text, float limit) {
    size_t end = line.first;
    float pen = 0;
    line.width = 0;
    for (size_t i = line.first; i < line.end; ++i) {
        pen += text.glyphs[i].advance;
        if (pen > limit) break;
        const bool endsCluster = i + 1 == line.end || text.glyphs[i + 1].startsCluster;
        // Cutting after a blank is skipped, so no space is left before the ellipsis.
        if (!endsCluster || IsBlank(text.glyphs[i])) continue;
        end = i + 1;
        line.width = pen;
    }
    line.end = end;
}

void Truncate(TextLayout& layout, const ShapedText& text, const TextStyle& style, Vec2 box) {
    std::vector<TextLine>& lines = layout.lines;
    // Taken before lines are dropped, to tell later whether text followed the last one kept.
    const size_t fullCount = lines.size();
    while (lines.size() > 1 && lines.back().top + lines.back().Height() > Limit(box.y)) lines.pop_back();

    const bool marked = style.overflow == TextOverflow::Ellipsis;
    if (marked) layout.ellipsis = ShapeText("…", style);
    // The mark is shaped with the block's own style, not with the tags around the cut, so one
    // width serves all lines.
    const float markWidth = marked ? FlowText(layout.ellipsis, style, 0).Bounds().width : 0;
    for (TextLine& line : lines) {
        // The last line kept needs the mark even when it is narrow enough itself, since text below
        // it was dropped.
        const bool linesFollowed = &line == &lines.back() && lines.size() < fullCount;
        if (line.width <= Limit(box.x) && !linesFollowed) continue;
        // Makes room for the mark first: in a box of 100 with a mark of 12, glyphs of 10 are cut
        // to 8, and the line is 92 wide with its mark.
        Shorten(line, text, Limit(box.x) - markWidth);
        line.width += markWidth;
        line.ellipsis = marked;
    }
}

void Align(TextLayout& layout, const TextStyle& style, Vec2 box) {
    // Indexed by both alignment enums, so these must keep the order start, middle, end.
    constexpr float kShareOfRoom[] = {0, 0.5f, 1};
    const float down = (box.y - layout.Bounds().height) * kShareOfRoom[static_cast<int>(style.verticalAlign)];
    for (TextLine& line : layout.lines) {
        line.left = (box.x - line.width) * kShareOfRoom[static_cast<int>(style.align)];
        line.top += down;
    }
}

}  // namespace

float TextLine::Height() const {
    return em * kLineEms;
}

float TextLine::Baseline() const {
    return top + em * kBaselineEms;
}

Rect TextLayout::Bounds() const {
    // Needs at least one line. The widest line also has the smallest `left`, since all are aligned
    // alike, so its span covers the others.
    const TextLine& widest = *std::ranges::max_element(lines, {}, &TextLine::width);
    const float top = lines.front().top;
    return {widest.left, top, widest.width, lines.back().top + lines.back().Height() - top};
}

TextLayout FlowText(const ShapedText& text, const TextStyle& style, float maxWidth) {
    return Flow(text, style, maxWidth, 1);
}

TextLayout ArrangeText(const ShapedText& text, const TextStyle& style, Vec2 box) {
    TextLayout layout = FlowText(text, style, box.x);
    if (style.overflow == TextOverflow::Shrink) {
        // Lines are broken anew at each scale, as smaller text fits more on a line. The loop ends
        // at the smallest scale even if the text still does not fit.
        while (!Fits(layout, box) && layout.scale > kSmallestScale) {
            layout = Flow(text, style, box.x, std::max(kSmallestScale, layout.scale * kShrinkStep));
        }
    } else if (style.overflow != TextOverflow::Overflow && !Fits(layout, box)) {
        Truncate(layout, text, style, box);
    }
    Align(layout, style, box);
    return layout;
}

}  // namespace Kiln
