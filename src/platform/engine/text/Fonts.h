#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/text/Font.h"

namespace Kiln {

class Texture;

/// Where texts find their characters: in their own font, the default font, the fallbacks in order, and the default
/// sprite asset with its fallbacks. Emoji prefer colour pictures; a character found nowhere draws as a box.
/// Main thread only.
namespace Fonts {

Ref<Font> Default();
void SetDefault(Ref<Font> font);
/// Asked for the default font when one is first needed, so that a run without text loads none.
void SetDefaultLoader(Delegate<Ref<Font>()> load);

const std::vector<Ref<Font>>& Fallbacks();
void SetFallbacks(std::vector<Ref<Font>> fonts);

/// Always exists; it has no pictures of its own.
Ref<SpriteAsset> DefaultSpriteAsset();

/// Has every text laid out and drawn anew. Any change of the above, or the end of a font, does so by itself.
void RefreshAllTexts();
/// Rises, and `Changed` is raised, whenever measurements and glyph vertices made earlier may be out of date.
std::uint64_t Revision();
Event<void()>& Changed();

/// The one texture that holds all glyphs.
Texture* AtlasTexture();

/// The faces that a text in `font` tries, in order.
std::vector<std::shared_ptr<const FontFace>> SearchOrder(const Ref<Font>& font);

}  // namespace Fonts
}  // namespace Kiln
