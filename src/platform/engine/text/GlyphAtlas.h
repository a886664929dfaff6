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

/// A null `face` gives the box for a missing character. Once the atlas is full, new glyphs are empty until `MakeRoom`.
AtlasGlyph Find(const FontFace* face, uint32_t glyph, const GlyphLook& look);
Texture& GetTexture();

bool HasOverflowed();

// These forget every glyph and have all texts refreshed. Not while a pass is being recorded.

/// Also doubles the atlas, up to a limit. True when it has grown.
bool MakeRoom();
/// Gives back the memory that the atlas has grown by, if any.
void Shrink();

}  // namespace GlyphAtlas
}  // namespace Kiln
