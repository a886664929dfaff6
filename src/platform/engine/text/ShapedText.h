#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/text/FontFace.h"
#include "platform/engine/text/MarkedText.h"

namespace Kiln {

enum class GlyphKind { Ink, Missing, Space, LineFeed };

/// Lengths are in the units of the text's box.
struct ShapedGlyph {
    GlyphKind kind = GlyphKind::Ink;
    const FontFace* face = nullptr;  ///< Set for `Ink`.
    uint32_t id = 0;
    size_t byte = 0;  ///< Where its cluster starts in the plain text.
    size_t span = 0;
    float advance = 0;
    Vec2 offset{0};  ///< y up.
    bool startsCluster = true;
    bool mayBreakBefore = false;
};

/// A text as one endless line of glyphs, each taken from the first font that has it.
struct ShapedText {
    std::string plain;
    std::vector<TextSpan> spans;
    std::vector<ShapedGlyph> glyphs;
    std::vector<std::shared_ptr<const FontFace>> faces;  ///< Keeps the glyphs' faces alive.
};

ShapedText ShapeText(std::string_view utf8, const TextStyle& style);

}  // namespace Kiln
