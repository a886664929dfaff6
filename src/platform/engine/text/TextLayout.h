#pragma once

#include <vector>

#include "platform/engine/text/ShapedText.h"

namespace Kiln {

/// Lengths count from the box's top-left corner, y down.
struct TextLine {
    size_t first = 0;  ///< Its glyphs are [first, end); spaces and a line feed at its end are among them.
    size_t end = 0;
    float width = 0;  ///< Without those spaces.
    float em = 0;     ///< Of its largest glyph.
    float left = 0;
    float top = 0;
    bool ellipsis = false;  ///< Whether the mark follows its glyphs.

    float Height() const;
    float Baseline() const;
};

/// Shaped text broken into lines; there is always at least one.
struct TextLayout {
    std::vector<TextLine> lines;
    float scale = 1;  ///< On the glyphs' lengths; below 1 when the text was shrunk to fit.
    ShapedText ellipsis;

    Rect Bounds() const;
};

/// The whole text at full size from the top left, in lines of at most `maxWidth` (0: unlimited).
TextLayout FlowText(const ShapedText& text, const TextStyle& style, float maxWidth);

/// The text fitted into and aligned in a box.
TextLayout ArrangeText(const ShapedText& text, const TextStyle& style, Vec2 box);

}  // namespace Kiln
