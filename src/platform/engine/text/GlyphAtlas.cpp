#include "platform/engine/text/GlyphAtlas.h"

#include <optional>
#include <unordered_map>

#include "platform/base/PerModule.h"
#include "platform/engine/text/Fonts.h"

namespace Kiln::GlyphAtlas {
namespace {

/// The lobby's few words fit the smallest. Then height comes first, because most shelves stay far from full.
constexpr glm::ivec2 kSizes[] = {{512, 512}, {1024, 1024}, {1024, 2048}, {2048, 2048}};
/// Clear pixels around each glyph. Its quad includes them, so that its edges stay soft at any position.
constexpr int kMargin = 1;
constexpr int kShelfHeightStep = 8;

struct Key {
    bool operator==(const Key&) const = default;

    uint64_t face;
    uint32_t glyph;
    GlyphLook look;
};

struct KeyHash {
    size_t operator()(const Key& key) const {
        return key.glyph ^ key.face << 40 ^ size_t(key.look.pixelSize) << 16 ^
               size_t(key.look.outlineQuarterPixels) << 28;
    }
};

/// A row of glyphs of similar height.
struct Shelf {
    int bottom, height, usedWidth;
};

struct Atlas {
    Atlas() { MakeTexture(); }

    /// The context holds the glyphs; memory holds only those that wait to be uploaded.
    void MakeTexture() {
        texture.emplace(kSizes[sizeStep].x, kSizes[sizeStep].y);
        texture->MakeDrawOnly();
    }

    std::optional<glm::ivec2> Reserve(int width, int height) {
        const int shelfHeight = (height + kShelfHeightStep - 1) / kShelfHeightStep * kShelfHeightStep;
        const auto hasRoom = [&](const Shelf& shelf) {
            return shelf.height == shelfHeight && shelf.usedWidth + width <= texture->Width();
        };
        auto shelf = std::ranges::find_if(shelves, hasRoom);
        if (shelf == shelves.end()) {
            const int bottom = shelves.empty() ? 0 : shelves.back().bottom + shelves.back().height;
            if (bottom + shelfHeight > texture->Height()) return std::nullopt;
            texture->SetPixels(Bitmap(texture->Width(), shelfHeight + 1), 0, bottom);
            shelf = shelves.insert(shelves.end(), {bottom, shelfHeight, 0});
        }
        return glm::ivec2(std::exchange(shelf->usedWidth, shelf->usedWidth + width), shelf->bottom);
    }

    AtlasGlyph Store(const GlyphPicture& picture) {
        if (picture.bitmap.Empty()) return {};
        const glm::ivec2 size = glm::ivec2(picture.bitmap.Width(), picture.bitmap.Height()) + 2 * kMargin;
        const std::optional<glm::ivec2> corner = Reserve(size.x, size.y);
        overflowed |= !corner;
        if (!corner) return {};
        texture->SetPixels(picture.bitmap, corner->x + kMargin, corner->y + kMargin);
        const glm::ivec2 topLeft(picture.left - kMargin, -picture.top - kMargin);
        return {Rect::FromCorners(topLeft, topLeft + size),
                Rect::FromCorners(Vec2(*corner) / texture->Size(), Vec2(*corner + size) / texture->Size()),
                picture.coloured};
    }

    void Reset(size_t step) {
        if (std::exchange(sizeStep, step) != step) MakeTexture();
        glyphs.clear();
        shelves.clear();
        overflowed = false;
        Fonts::RefreshAllTexts();
    }

    /// Never empty. A new size takes the old one's place, since meshes keep the address.
    std::optional<Texture> texture;
    size_t sizeStep = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    std::vector<Shelf> shelves;
    bool overflowed = false;
};
PerModule<Atlas> atlas;

}  // namespace

AtlasGlyph Find(const FontFace* face, uint32_t glyph, const GlyphLook& look) {
    const auto [entry, isNew] = atlas->glyphs.try_emplace({face ? face->Id() : 0, glyph, look});
    if (isNew) entry->second = atlas->Store(face ? face->Rasterise(glyph, look) : RasteriseMissingGlyph(look));
    return entry->second;
}

Texture& GetTexture() {
    return *atlas->texture;
}

bool HasOverflowed() {
    return atlas.IfCreated() && atlas->overflowed;
}

bool MakeRoom() {
    const bool canGrow = atlas->sizeStep + 1 < std::size(kSizes);
    atlas->Reset(atlas->sizeStep + (canGrow ? 1 : 0));
    return canGrow;
}

void Shrink() {
    if (atlas.IfCreated() && atlas->sizeStep > 0) atlas->Reset(0);
}

}  // namespace Kiln::GlyphAtlas
