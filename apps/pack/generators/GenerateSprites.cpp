/*
 * Packs the sprites of one source into pages and emits them in one of two forms. In a served area
 * each sprite goes out as a file with the bytes of its page; elsewhere it becomes a line of
 * numbers that refers to a texture, and the pages follow as textures. Placements are matched to
 * sprites by index, so the list must keep its order once packed.
 */
#include "pack/Generators.h"
#include "pack/Pictures.h"

#include <fmt/format.h>

namespace Kiln::Pack {

void GenerateSprites(Job& job) {
    std::vector<SpriteSource> sprites = ReadSprites(job.ReadXml(), job.Name());
    const bool served = job.GetArea().kind == Area::Kind::Served;
    for (SpriteSource& sprite : sprites) {
        // A served sprite is delivered as a whole page, so it must not share an atlas with others.
        sprite.inAtlas = sprite.inAtlas && !served;
    }
    PackedSprites packed = PackSprites(job, sprites);
    const auto pageAddress = [&](std::size_t page) { return job.AddressOf(fmt::format("{}#{}", job.Name(), page)); };

    for (std::size_t index = 0; index < sprites.size(); ++index) {
        const SpriteSource& sprite = sprites[index];
        const auto [page, x, y] = packed.placements[index];
        if (served) {
            job.EmitServedFile(job.AddressOf(sprite.id) + packed.pages[page].extension, packed.pages[page].bytes);
            continue;
        }
        // The rectangle from the top left, the slice, the pivot and the pixels a unit; the texture is the reference.
        job.Emit(
            {.address = job.AddressOf(sprite.id),
             .kind = "sprite",
             .extension = {},
             .bytes = fmt::format("{} {} {} {} {} {} {}", x, y, sprite.width, sprite.height,
                                  fmt::join(sprite.slice, " "), fmt::join(sprite.pivot, " "), sprite.pixelsPerUnit),
             .references = {{pageAddress(page), sprite.place}},
             .place = sprite.place});
    }
    // This comes last because it moves the bytes out of the pages.
    for (std::size_t page = 0; page < packed.pages.size() && !served; ++page) {
        job.Emit({pageAddress(page), "texture", packed.pages[page].extension, std::move(packed.pages[page].bytes)});
    }
}

}  // namespace Kiln::Pack
