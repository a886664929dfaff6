/*
 * Wraps a shared `FontFace` as an engine object, and has all texts refreshed when a font is torn
 * down or a sprite asset's fallbacks change.
 */
#include "platform/engine/text/Font.h"

#include "platform/engine/text/FontFace.h"
#include "platform/engine/text/Fonts.h"

namespace Kiln {

Font::Font(std::string name, std::shared_ptr<const FontFace> face) : name(std::move(name)), face(std::move(face)) {}

Ref<Font> Font::FromBytes(std::string name, std::string bytes) {
    return New<Font>(std::move(name), std::make_shared<FontFace>(std::move(bytes)));
}

bool Font::HasCharacter(char32_t character) const {
    return face && face->Has(character);
}

void Font::OnTearDown() {
    // Dropped before the refresh, so that `HasCharacter` already answers false when the texts are
    // refreshed.
    face.reset();
    Fonts::RefreshAllTexts();
}

Ref<SpriteAsset> SpriteAsset::FromBytes(std::string name, std::string bytes) {
    return New<SpriteAsset>(std::move(name), std::make_shared<FontFace>(std::move(bytes)));
}

void SpriteAsset::SetFallbacks(std::vector<Ref<SpriteAsset>> value) {
    fallbacks = std::move(value);
    Fonts::RefreshAllTexts();
}

}  // namespace Kiln
