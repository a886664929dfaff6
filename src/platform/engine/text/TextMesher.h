#pragma once

#include <vector>

#include "platform/engine/render/Batcher.h"
#include "platform/engine/text/TextLayout.h"

namespace Kiln {

/// Rounds up to one of a few scales, so that a text that is being scaled does not fill the atlas.
float RasterScaleFor(float pixelsPerUnit);

/// Appends a y-down quad for each visible glyph: shadows, then outlines, then the glyphs themselves. Each runs
/// top left, top right, bottom right, bottom left.
void AppendGlyphQuads(std::vector<Vertex>& quads, const ShapedText& text, const TextLayout& layout,
                      const TextStyle& style, float rasterScale);

}  // namespace Kiln
