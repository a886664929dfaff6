#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/Batcher.h"
#include "platform/engine/text/TextStyle.h"

namespace Kiln {

/// A text laid out in a box: what every kind of label holds. Work is done on demand and kept until something it
/// depends on changes, the fonts included, so measurements are valid straight after a setter. Needs no GL context.
/// Points count from the box's top-left corner with y down, unless said otherwise. Main thread only.
class TextBlock {
public:
    TextBlock();
    TextBlock(TextBlock&&) noexcept;
    TextBlock& operator=(TextBlock&&) noexcept;
    ~TextBlock();

    /// Setters do nothing when given the current value. They do not ask for a redraw.
    void SetText(std::string_view utf8);
    void SetStyle(const TextStyle& style);
    /// A side of 0 sets no limit; the text is then aligned on that edge as on a line, e.g. centred around it.
    void SetBox(Vec2 size);
    const std::string& Text() const { return text; }
    const TextStyle& Style() const { return style; }
    Vec2 Box() const { return box; }

    /// The size that the whole text needs when lines break at `maxWidth` (0, or a style that does not wrap: only at
    /// line feeds), whatever the box and overflow. An empty text is 0 wide and one line high.
    Vec2 Measure(float maxWidth = 0) const;
    /// What the text takes as laid out in the box.
    Rect Bounds() const;
    int LineCount() const;
    /// The text without its tags.
    const std::string& PlainText() const;

    /// The caret before the byte `offset` of the plain text: no width, and the height of its line.
    Rect CaretAt(size_t offset) const;
    /// The byte offset of the caret nearest to `point`.
    size_t OffsetAt(Vec2 point) const;

    /// Draws with glyphs rasterised for the size they have on screen. `model` maps the y-down box; the texture of
    /// `paint` is ignored.
    void Draw(Batcher& batcher, const Mat4& model, Paint paint = {}) const;

    /// For those who change the mesh: appends six vertices for each visible glyph (shadows and outlines first) in a
    /// y-UP space where the box's top-left corner is `topLeft`. Draw them with `Fonts::AtlasTexture()`; they are good
    /// until `Fonts::Revision()` changes.
    void AppendTriangles(std::vector<Vertex>& vertices, Vec2 topLeft, float pixelsPerUnit) const;

private:
    struct Cache;
    Cache& Shaped() const;
    Cache& Arranged() const;
    const std::vector<Vertex>& Quads(float pixelsPerUnit) const;

    std::string text;
    TextStyle style;
    Vec2 box{0};
    std::unique_ptr<Cache> cache;
};

}  // namespace Kiln
