#pragma once

#include "platform/engine/render/Texture.h"
#include "platform/engine/text/FontFace.h"

namespace Kiln {

struct AtlasGlyph {
    Rect pixels;  ///< From the pen on the baseline, y down. Empty when there is nothing to draw.
    Rect uv;
    bool coloured = false;
};

/// The one texture of glyph pictures, filled on demand. Main thread only.
namespace GlyphAtlas {

/// A null `face` gives the box for a missing character. Once the atlas is full, new glyphs are empty until `Clear`.
AtlasGlyph Find(const FontFace* face, uint32_t glyph, const GlyphLook& look);
Texture& GetTexture();

bool HasOverflowed();
/// Forgets every glyph and has all texts refreshed. Not while a pass is being recorded.
void Clear();

}  // namespace GlyphAtlas
}  // namespace Kiln
