#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace Kiln {

class FontFace;

/// An OpenType font, with outlines or colour pictures. Needs no GL context. Main thread only.
class Font : public Object {
public:
    /// The face may have been opened on another thread (FontFace.h). A font without one has no characters.
    Font(std::string name, std::shared_ptr<const FontFace> face);

    /// Throws when the file is damaged or oversized.
    static Ref<Font> FromBytes(std::string name, std::string bytes);

    const std::string& Name() const { return name; }
    bool HasCharacter(char32_t character) const;
    const std::shared_ptr<const FontFace>& Face() const { return face; }

protected:
    void OnTearDown() override;

private:
    std::string name;
    std::shared_ptr<const FontFace> face;
};

/// Pictures that stand in for emoji in any text, kept in a colour font.
class SpriteAsset : public Font {
public:
    using Font::Font;

    /// Throws when the file is damaged or oversized.
    static Ref<SpriteAsset> FromBytes(std::string name, std::string bytes);

    /// Tried in order for what this one lacks.
    const std::vector<Ref<SpriteAsset>>& Fallbacks() const { return fallbacks; }
    void SetFallbacks(std::vector<Ref<SpriteAsset>> value);

private:
    std::vector<Ref<SpriteAsset>> fallbacks;
};

}  // namespace Kiln
